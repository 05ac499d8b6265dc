// A source parsed on several threads converts to the bytes, the result, the
// diagnostics and the summary it gives on one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "io/line_reader.h"
#include "source_generator.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/recording_observer.h"

namespace pluconv {
namespace {

// Stops the conversion at its `stopAt`th diagnostic, as a strict run stops
// at its first warning.
class StoppingObserver : public test::RecordingObserver {
public:
    explicit StoppingObserver(std::size_t stopAt) : stopAt_(stopAt) {}
    // With stopAt 3 the answer is true for up to two diagnostics and false from the third on; 0
    // switches the limit off.
    bool KeepOutput() override { return stopAt_ == 0 || diagnostics.size() < stopAt_; }

private:
    std::size_t stopAt_;
};

// Holds what two runs are compared by. Without an observer the diagnostics and the summary keep
// their initial state, so only the conversion tells the runs apart.
struct Outcome {
    test::Conversion conversion;
    std::vector<Diagnostic> diagnostics;
    ConversionSummary summary;
};

struct ParsingCase {
    const char* what;
    std::string source;
    SourceEncoding encoding = SourceEncoding::kBytes;
    std::size_t stopAt = 0;  // 0: never stops

    friend void PrintTo(const ParsingCase& c, std::ostream* os) { *os << c.what; }
};

// Runs that are compared differ in the thread count alone. The observer is a local that options
// points to, so it has to live until Run is back, and its findings are copied out on return.
Outcome Convert(const ParsingCase& c, bool observed, unsigned threads) {
    StoppingObserver observer(c.stopAt);
    ConversionOptions options;
    options.encoding = c.encoding;
    options.parallel = {.fromBytes = 0, .threads = threads};
    // An unobserved run also ignores stopAt, as the limit sits in the observer.
    if (observed) options.observer = &observer;
    const test::Conversion done = test::Run(c.source, [&](CPluConverter& converter) {
        converter.SetOptions(options);
        return converter.ConvertToBinary(0);
    });
    return {done, observer.diagnostics, observer.summary};
}

// Generated lines with, every few lines, a form a hand-edited or exported
// file has; the PLU numbers repeat after 600 lines and D commands forget some.
std::string RealisticSource(std::size_t lines) {
    // Commands are left out here so that each generated line starts with a PLU number, which the
    // loop below replaces up to the first comma.
    const std::vector<std::string> generated =
        test::CrLfLines(bench::GenerateSource({.lines = lines, .commands = false}));
    // A % marks where the PLU number goes; forms without one are used as they are. The last text
    // is split in two literals because the c of "control" is a hex digit and would otherwise join
    // the escape \x01.
    const std::vector<std::string> forms = {
        "%, 42, 0, 9.99, 0, 0, 0, 0, 0, 0, 0, 0, 0,Spaced",
        "%,42,0,,0,0,0,0,0,0,0,0,0,Empty price",
        "%,42,0,1.5,0,0,0,0,0,0,0,0,0,Fourteenth,comma",
        "%,42,0,1.5,0,0,0,0,0,0,0,0,0,  Padded text  ",
        "%,42,0,0.1234567891,0,0,0,0,0,0,0,0,0,Ten places",
        "%,42,0,1x,0,0,0,0,0,0,0,0,0,Stopped scan",
        "%,42,0,1.5,0,0,0,0,0,0,0,0,0,A text far longer than any scale's field holds",
        "%,4,2",
        "D%",
        "D A",
        "D",
        "%,42,0,1.5,0,0,0,0,0,0,0,0,0,\x01"
        "control",
    };
    std::string source;
    for (std::size_t i = 0; i < generated.size(); ++i) {
        std::string line = generated[i];
        const std::string pluno = std::to_string(i % 600 + 1);
        line.replace(0, line.find(','), pluno);
        if (i % 7 == 3) {
            line = forms[i / 7 % forms.size()];
            if (const std::size_t at = line.find('%'); at != std::string::npos)
                line.replace(at, 1, pluno);
        }
        // Every fifth line ends in a bare LF. As 5 shares no factor with 7 or 12, each form meets
        // both line ends in a long enough source.
        source += line + (i % 5 == 0 ? "\n" : "\r\n");
    }
    return source;
}

// Covers from up to but not including to, so PlainLines(1, 7000) and PlainLines(7000, 9000) join
// without a gap or a repeat.
std::string PlainLines(std::size_t from, std::size_t to) {
    std::string lines;
    for (std::size_t n = from; n < to; ++n)
        lines += std::to_string(n) + ",42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n";
    return lines;
}

std::vector<ParsingCase> Cases() {
    // Built once and reused, since several cases put it after plain lines so that the change of
    // form comes deep inside the source.
    const std::string realistic = RealisticSource(20'000);
    // Read from the source tree, so the examples directory must be there when the tests run.
    const std::string example =
        test::ReadFileBytes(std::string(PLUCONV_SOURCE_DIR) + "/examples/articles.txt");
    const std::string problems =
        test::ReadFileBytes(std::string(PLUCONV_SOURCE_DIR) + "/examples/problems.txt");
    const std::string utf8Line = "7,42,0,1.5,0,0,0,0,0,0,0,0,0,\xD0\xA7\xD0\xB0\xD0\xB9\r\n";
    // One character over the limit, the shortest line that is too long.
    const std::string tooLong = std::string(LineReader::kMaxLineLength + 1, '7') + "\r\n";
    // After a stop line, nothing from the realistic lines may reach the output or the diagnostics,
    // even if another thread has parsed them already. The stopped run checks the same for a halt
    // at the 500th diagnostic.
    return {
        {"the bundled example", example},
        {"the bundled problems", problems},
        {"generated lines", bench::GenerateSource({.lines = 30'000})},
        {"realistic lines", realistic},
        {"an empty line ending the input",
         realistic.substr(0, realistic.size() / 2) + "\r\n" + PlainLines(1, 9000)},
        {"a stop line ending the input", PlainLines(1, 9000) + "S\r\n" + realistic},
        {"a line too long", PlainLines(1, 7000) + tooLong + PlainLines(7000, 9000)},
        {"a last line without LF", PlainLines(1, 9000) + "9000,42,0,9.99,0,0,0,0,0,0,0,0,0,Last"},
        {"a UTF-8 source", utf8Line + realistic, SourceEncoding::kUtf8},
        {"a source turning UTF-8 midway", PlainLines(1, 7000) + utf8Line + realistic,
         SourceEncoding::kAuto},
        {"a source turning to bytes midway", PlainLines(1, 7000) + realistic,
         SourceEncoding::kAuto},
        {"a run stopped by a diagnostic", realistic, SourceEncoding::kBytes, 500},
    };
}

class ParsedOnThreads : public testing::TestWithParam<ParsingCase> {};

TEST_P(ParsedOnThreads, ConvertsAsOnOneThread) {
    for (const bool observed : {true, false}) {
        // One thread sets the expected outcome for this source, and the runs on 2 and 4 threads
        // are measured against it.
        const Outcome alone = Convert(GetParam(), observed, 1);
        for (const unsigned threads : {2u, 4u}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, observed " << observed);
            const Outcome shared = Convert(GetParam(), observed, threads);
            EXPECT_EQ(shared.conversion.result, alone.conversion.result);
            EXPECT_EQ(shared.conversion.output, alone.conversion.output);
            // An ASSERT, because the loop indexes both lists by the same i. The comparison goes by
            // position, so diagnostics must also come in the same order.
            ASSERT_EQ(shared.diagnostics.size(), alone.diagnostics.size());
            for (std::size_t i = 0; i < alone.diagnostics.size(); ++i) {
                const Diagnostic& expected = alone.diagnostics[i];
                const Diagnostic& actual = shared.diagnostics[i];
                EXPECT_EQ(actual, expected)
                    << "diagnostic " << i << ": " << actual.line << ":" << actual.column << ": "
                    << actual.Text() << "\n expected " << expected.line << ":" << expected.column
                    << ": " << expected.Text();
            }
            // These are compared even when nothing was observed; both sides then hold their
            // initial values.
            EXPECT_EQ(shared.summary.linesRead, alone.summary.linesRead);
            EXPECT_EQ(shared.summary.articles, alone.summary.articles);
            EXPECT_EQ(shared.summary.commands, alone.summary.commands);
            EXPECT_EQ(shared.summary.skipped, alone.summary.skipped);
            EXPECT_EQ(shared.summary.empty, alone.summary.empty);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ParsedOnThreads, testing::ValuesIn(Cases()), test::NamedByWhat{});

}  // namespace
}  // namespace pluconv
