// What each conversion tells about its input: every line it skips, cuts or
// stops at, with its line, column and kind, while its output stays exactly
// what it is without anyone listening.
#include "base/diagnostics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "convert/plu_converter.h"
#include "io/line_reader.h"
#include "io/platform_file.h"
#include "io/result_code.h"
#include "support/canonical_lines.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/recording_observer.h"
#include "support/run_conversion.h"
#include "support/temp_dir.h"

namespace pluconv {
namespace {

using test::Event;
using test::RecordingObserver;
using K = DiagnosticKind;

// The four conversions under test. The first three read a source; kReadBack takes scale text and
// turns it into a source again.
enum class Target { kBinary, kType0, kType1, kReadBack };

// Lets a table name a conversion by a plain value. The function returned only starts it: paths and
// options must have been set on the converter by then.
std::function<int(CPluConverter&)> ConversionFor(Target target) {
    switch (target) {
        case Target::kBinary:
            return [](CPluConverter& c) { return c.ConvertToBinary(0); };
        case Target::kType0:
            return [](CPluConverter& c) { return c.ConvertToScaleText(0); };
        case Target::kType1:
            return [](CPluConverter& c) { return c.ConvertToScaleText(1); };
        case Target::kReadBack:
            return [](CPluConverter& c) { return c.ConvertScaleTextToSource(); };
    }
    // Reached only by a value outside the enum. The empty function then throws
    // std::bad_function_call when it is called.
    return {};
}

const std::string kApples = test::kApplesLine + "\r\n";
const std::string kPears = test::kPearsLine + "\r\n";
// Runs a conversion while the globals are being set up and reads kPears, so it has to stay below
// it. Its length matters to the cases that cut it: the 207 line has 107 bytes and a line end of
// two.
const std::string kPearsScaleText = test::ToScaleText(0, kPears);  // a 207 and a 208 line

// The input is converted as it stands, so line ends have to be written out in it; several cases
// are about a line that has none.
struct Case {
    const char* what;
    Target target;
    std::string input;
    // Line, column and kind of each event, in the order reported. Lines and columns count from 1,
    // and columns count bytes: behind "12," the item code starts at column 4, so in 46000000000A9
    // the letter after eleven digits is at 15. An empty list means that nothing may be reported.
    std::vector<Event> expected;
};

// Without this, a failing case would be printed as the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.what;
}

class Diagnosed : public ::testing::TestWithParam<Case> {};

// Converts the input twice, once with an observer and once without, and expects the same output:
// listening must not change what is written.
TEST_P(Diagnosed, ReportsEachEventAndKeepsTheOutput) {
    const Case& c = GetParam();
    RecordingObserver observer;
    const test::Conversion observed = test::RunObserved(c.input, ConversionFor(c.target), observer);
    const test::Conversion plain = test::Run(c.input, ConversionFor(c.target));
    EXPECT_EQ(observer.Events(), c.expected);
    // Holds for every case in the table: skipping, cutting or stopping at a line still completes
    // the conversion. The failures that end it have tests of their own below.
    EXPECT_EQ(observed.result, 0);
    EXPECT_EQ(observed.output, plain.output);
    for (const Diagnostic& d : observer.diagnostics) {
        EXPECT_FALSE(d.message.empty());
        // Messages must stay printable ASCII even when the input is not, as with a byte order mark
        // or a control character in a field.
        for (const char ch : d.message) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << d.message;
    }
}

// Its digits show where a cut falls, and 30 is two more than the 28 bytes of a text in the binary
// file.
const std::string kLong30 = "123456789012345678901234567890";
// One byte beyond the limit, the line end not counted: the shortest line that is too long.
const std::string kTooLong = std::string(LineReader::kMaxLineLength + 1, '9') + "\r\n";

// The column depends on the kind. A number that is cut is reported where its field starts: 300
// behind "12,42,0,9.99," at 14. A text that is cut is reported at the first byte dropped: it
// starts at 32, keeps 28 bytes and loses the one at 60. For scale type 1 it starts at 27 and loses
// the one at 100, so 73 are kept. A stop is an event only if something other than empty lines
// follows. Cases come in pairs on both sides of a limit: 21474836 gives 2147483600 hundredths and
// fits 32 bits, 30000000 does not.
INSTANTIATE_TEST_SUITE_P(
    Lines, Diagnosed,
    ::testing::Values(
        // Lines that give nothing, or stop the input.
        Case{"binary too few commas", Target::kBinary, "1,2,3\r\n", {{1, 1, K::kTooFewCommas}}},
        Case{"binary semicolons",
             Target::kBinary,
             "1;2;3;4;5;6;7;8;9;10;11;12;13;Text\r\n",
             {{1, 1, K::kTooFewCommas}}},
        Case{"binary empty line in the middle",
             Target::kBinary,
             kApples + "\r\n" + kApples,
             {{2, 1, K::kInputEndedEarly}}},
        Case{"binary empty lines at the end", Target::kBinary, kApples + "\r\n\r\n", {}},
        Case{"binary stop line",
             Target::kBinary,
             kApples + "S\r\n" + kPears,
             {{2, 1, K::kInputEndedEarly}}},
        Case{"binary stop line last", Target::kBinary, kApples + "S\r\n", {}},
        // Past the end a line too long is only counted, as any other.
        Case{"binary line too long after the end",
             Target::kBinary,
             kApples + "\r\n" + kTooLong,
             {{2, 1, K::kInputEndedEarly}}},
        Case{"read back line too long after the end",
             Target::kReadBack,
             kPearsScaleText + "\r\n" + kTooLong,
             {{3, 1, K::kReadBackStopped}}},
        // Fields that stop the scan, at the byte that stops it.
        Case{"binary byte order mark",
             Target::kBinary,
             "\xEF\xBB\xBF" + kApples,
             {{1, 1, K::kByteOrderMark}, {1, 1, K::kFieldStoppedScan}}},
        Case{"binary letter in item code",
             Target::kBinary,
             "12,46000000000A9,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 15, K::kFieldStoppedScan}}},
        Case{"binary negative price",
             Target::kBinary,
             "12,42,0,-9.99,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 9, K::kFieldStoppedScan}}},
        Case{"binary tab after a field",
             Target::kBinary,
             "12,42,0,9.99,0\t,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 15, K::kFieldStoppedScan}}},
        Case{"binary letter after field13",
             Target::kBinary,
             "12,42,0,9.99,0,0,0,0,0,0,0,0,1x,Apples\r\n",
             {{1, 31, K::kFieldStoppedScan}}},
        Case{"binary spaces inside fields are not a stop",
             Target::kBinary,
             "1 2, 4 2,0,9.99,0,0,0,0,0,0,0,0,0 ,Apples\r\n",
             {{1, 2, K::kSpaceInNumber}, {1, 7, K::kSpaceInNumber}, {1, 34, K::kSpaceInNumber}}},
        // Numbers the record cannot hold.
        Case{"binary field5 beyond a byte",
             Target::kBinary,
             "12,42,0,9.99,300,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 14, K::kNumberCut}}},
        Case{"binary item code of 14 digits",
             Target::kBinary,
             "12,12345678901234,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 4, K::kNumberCut}}},
        Case{"binary price beyond 32 bits of hundredths",
             Target::kBinary,
             "12,42,0,30000000,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 9, K::kNumberCut}}},
        Case{"binary price at the last hundredth that fits",
             Target::kBinary,
             "12,42,0,21474836,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {}},
        Case{"binary pluno beyond 32 bits",
             Target::kBinary,
             "99999999999,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 1, K::kNumberCut}}},
        Case{"binary pluno at the 32-bit limit",
             Target::kBinary,
             "2147483647,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {}},
        Case{"binary flag field of 2",
             Target::kBinary,
             "12,42,0,9.99,0,0,0,0,0,0,2,0,0,Apples\r\n",
             {{1, 26, K::kNumberCut}}},
        Case{"binary seven digit pluno fits",
             Target::kBinary,
             "1234567,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {}},
        Case{"binary text of 30 bytes",
             Target::kBinary,
             "12,42,0,9.99,0,0,0,0,0,0,0,0,0," + kLong30 + "\r\n",
             {{1, 60, K::kTextCut}}},
        Case{"binary text of 28 bytes",
             Target::kBinary,
             "12,42,0,9.99,0,0,0,0,0,0,0,0,0," + kLong30.substr(0, 28) + " \r\n",
             {}},
        // Commands.
        Case{"binary D command A with a space",
             Target::kBinary,
             "D:A \r\n",
             {{1, 3, K::kDCommandArgument}}},
        Case{"binary D command of letters",
             Target::kBinary,
             "D:abc\r\n",
             {{1, 3, K::kDCommandArgument}}},
        Case{"binary D command without colon",
             Target::kBinary,
             "D\r\n",
             {{1, 1, K::kDCommandArgument}}},
        Case{"binary D command number", Target::kBinary, "D:17\r\nd:a\r\nD:A\r\n", {}},
        Case{"binary D command beyond 32 bits",
             Target::kBinary,
             "D:99999999999\r\n",
             {{1, 3, K::kDCommandArgument}}},
        // The same PLU twice, unless a command cleared it in between.
        Case{"binary repeated PLU",
             Target::kBinary,
             kApples + kPears + kApples,
             {{3, 1, K::kRepeatedPlu}}},
        Case{"binary repeat after its delete", Target::kBinary, kApples + "D:12\r\n" + kApples, {}},
        Case{"binary repeat after delete all", Target::kBinary, kApples + "D:A\r\n" + kApples, {}},
        Case{"binary repeat after another delete",
             Target::kBinary,
             kApples + "D:13\r\n" + kApples,
             {{3, 1, K::kRepeatedPlu}}},
        Case{"binary source that is a binary file",
             Target::kBinary,
             "ZARQ_PX27_BINFILE_V4.01  \r\n",
             {{1, 1, K::kBinarySource}, {1, 1, K::kTooFewCommas}}},
        Case{"binary UTF-16 byte order mark",
             Target::kBinary,
             "\xFF\xFE"
             "1\0,\0",
             {{1, 1, K::kByteOrderMark}, {1, 1, K::kTooFewCommas}}},

        // Scale type 0: the widths of its columns, its trimmed commands.
        Case{"type 0 seven digit pluno",
             Target::kType0,
             "1234567,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 1, K::kNumberCut}}},
        Case{"type 0 field5 of three digits",
             Target::kType0,
             "12,42,0,9.99,300,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 14, K::kNumberCut}}},
        Case{"type 0 price of nine digits",
             Target::kType0,
             "12,42,0,1000000.00,0,0,0,0,0,0,0,0,0,Apples\r\n",
             {{1, 9, K::kNumberCut}}},
        Case{"type 0 D command argument after a space",
             Target::kType0,
             "D: A\r\n",
             {{1, 3, K::kDCommandArgument}}},
        Case{"type 0 D command trimmed", Target::kType0, "  D:A  \r\n", {}},
        Case{"type 0 blank and copied lines",
             Target::kType0,
             "   \r\n0002600000123\r\n REPEAT_TRS \r\n" + kApples,
             {}},
        Case{"type 0 too few commas", Target::kType0, "1,2\r\n", {{1, 1, K::kTooFewCommas}}},
        Case{"type 0 empty line in the middle",
             Target::kType0,
             kApples + "\r\n" + kApples,
             {{2, 1, K::kInputEndedEarly}}},
        Case{"type 0 stop line is a PLU line",
             Target::kType0,
             kApples + "S\r\n" + kPears,
             {{2, 1, K::kTooFewCommas}}},

        // Scale type 1: the plain scan, its wider text, no commands.
        Case{"type 1 empty item code",
             Target::kType1,
             "5,,0,9.99,0,0,0,0,0,0,0,0,0,x\r\n",
             {{1, 3, K::kFieldStoppedScan}}},
        Case{"type 1 space before a comma",
             Target::kType1,
             "5 ,42,0,9.99,0,0,0,0,0,0,0,0,0,x\r\n",
             {{1, 2, K::kFieldStoppedScan}}},
        Case{"type 1 space after field 6",
             Target::kType1,
             "5,42,0,9.99,0,0 ,0,0,0,0,0,0,0,x\r\n",
             {{1, 16, K::kSpaceInNumber}}},
        Case{"type 1 text of 80 bytes",
             Target::kType1,
             "1,0,0,0,0,0,0,0,0,0,0,0,0," + kLong30 + kLong30 + kLong30.substr(0, 20) + "\r\n",
             {{1, 100, K::kTextCut}}},
        Case{"type 1 D command", Target::kType1, "D:5\r\n", {{1, 1, K::kTooFewCommas}}},

        // The read-back: where it stops, and only when something is left.
        Case{"read back of scale text with commands",
             Target::kReadBack,
             test::ToScaleText(0, "D:A\r\n" + kPears),
             {}},
        Case{"read back of a command whose 208 line differs",
             Target::kReadBack,
             test::ToScaleText(0, "D:A\r\n").substr(0, 47) + "0002080001000100000000\r\n",
             {{2, 1, K::kReadBackStopped}}},
        Case{"read back stops at a stray line",
             Target::kReadBack,
             kPearsScaleText + "garbage\r\n" + kPearsScaleText,
             {{3, 1, K::kReadBackStopped}}},
        Case{"read back with an empty line at the end",
             Target::kReadBack,
             kPearsScaleText + "\r\n",
             {}},
        Case{"read back of a 207 line alone",
             Target::kReadBack,
             kPearsScaleText.substr(0, 109),
             {{1, 1, K::kReadBackStopped}}},
        Case{"read back of a 207 line without line end",
             Target::kReadBack,
             kPearsScaleText.substr(0, 107),
             {{1, 1, K::kReadBackStopped}}},
        Case{"read back of a 208 line without line end",
             Target::kReadBack,
             kPearsScaleText.substr(0, kPearsScaleText.size() - 2),
             {}}),
    test::NamedByWhat{});

TEST(Diagnostics, TheExampleChecksClean) {
    const std::string example =
        test::ReadFileBytes(std::string(PLUCONV_EXAMPLES) + "/articles.txt");
    // Stops here if the example cannot be read, rather than with wrong counts for every target
    // below.
    ASSERT_FALSE(example.empty());
    // The read-back is left out, as the example is a source and not scale text.
    for (const Target target : {Target::kBinary, Target::kType0, Target::kType1}) {
        // A new observer for each target, since events add up in it and would otherwise carry over
        // to the next.
        RecordingObserver observer;
        EXPECT_EQ(test::RunObserved(example, ConversionFor(target), observer).result, 0);
        EXPECT_EQ(observer.summary.articles, 33u);
        // Type 1 has no commands: its scales never see the example's two.
        EXPECT_EQ(observer.Events(),
                  target == Target::kType1
                      ? (std::vector<Event>{{1, 1, K::kTooFewCommas}, {22, 1, K::kTooFewCommas}})
                      : std::vector<Event>{});
    }
}

TEST(Diagnostics, SummaryCountsTheLinesOfEachKind) {
    RecordingObserver observer;
    // Six lines, of which the fifth is empty and ends the input. Apples, D:A, the short line and
    // Pears are the four that fall under a kind.
    test::RunObserved(kApples + "D:A\r\n1,2\r\n" + kPears + "\r\n" + kApples,
                      ConversionFor(Target::kBinary), observer);
    // The empty line that ends the input is counted as read; the article behind it is not, and it
    // is missing from the articles too.
    EXPECT_EQ(observer.summary.linesRead, 5u);
    EXPECT_EQ(observer.summary.articles, 2u);
    EXPECT_EQ(observer.summary.commands, 1u);
    EXPECT_EQ(observer.summary.skipped, 1u);
}

TEST(Diagnostics, MessagesNameTheFieldsAndValues) {
    RecordingObserver observer;
    test::RunObserved("2,46000000000A9,0,9.99,300,0,0,0,0,0,0,0,0,x\r\n",
                      ConversionFor(Target::kBinary), observer);
    // The 300 in field5 is beyond a byte but gives no second event: the scan stopped at the letter
    // in the item code, so field5 was never read and is 0.
    ASSERT_EQ(observer.diagnostics.size(), 1u);
    EXPECT_EQ(observer.diagnostics[0].message,
              "unexpected 'A' in 'itemCode': it reads 46000000000, and 'field3' to 'field13' "
              "fall back to 0");

    // The other way a number can go wrong: the fields are read in full and then cut to their
    // columns. The leading digits stay, so 300 becomes 30 and not 00, and each field that is cut
    // has its own event, from left to right.
    RecordingObserver cut;
    test::RunObserved("1234567,42,0,9.99,300,0,0,0,0,0,0,0,0,x\r\n", ConversionFor(Target::kType0),
                      cut);
    ASSERT_EQ(cut.diagnostics.size(), 2u);
    EXPECT_EQ(cut.diagnostics[0].message, "'pluno' = 1234567 is cut to 6 digits: stored as 123456");
    EXPECT_EQ(cut.diagnostics[1].message, "'field5' = 300 is cut to 2 digits: stored as 30");
}

// Fails once on the input and once on the output, and expects exactly one diagnostic each time
// that tells which of the two files it was.
TEST(Diagnostics, FileFailuresNameTheFileTheOperationAndTheReason) {
    test::TempDir dir;
    RecordingObserver observer;
    ConversionOptions options;
    options.observer = &observer;
    CPluConverter converter;
    converter.SetOptions(options);
    // The paths are kept in named strings, so the pointers from c_str() stay valid through the
    // conversions below.
    const std::string missing = dir / "missing.txt";
    const std::string output = dir / "out.plu";
    converter.SetInputPath(missing.c_str());
    converter.SetOutputPath(output.c_str());
    EXPECT_EQ(converter.ConvertToBinary(0), kFileFailed);
    ASSERT_EQ(observer.diagnostics.size(), 1u);
    EXPECT_EQ(observer.diagnostics[0].kind, K::kFileFailed);
    EXPECT_EQ(observer.diagnostics[0].file, DiagnosticFile::kInput);
    // The operation is compared as text; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(observer.diagnostics[0].operation, "open");
#ifdef _WIN32
    // The system's own words for ERROR_FILE_NOT_FOUND, which differ between
    // Windows versions and Wine.
    EXPECT_EQ(observer.diagnostics[0].message, platform::ErrorText(2));
#else
    EXPECT_EQ(observer.diagnostics[0].message, "No such file or directory");
#endif

    const std::string source = dir / "source.txt";
    // The directories do not exist and the conversion is not expected to make them, so creating
    // the output fails while the input is fine.
    const std::string nowhere = dir / "no/such/dir/out.plu";
    test::WriteFileBytes(source, kApples);
    // Only the paths change. The converter keeps its options, so the same observer hears the
    // second failure.
    converter.SetInputPath(source.c_str());
    converter.SetOutputPath(nowhere.c_str());
    // The observer still holds the first failure, which would make the count below 2.
    observer.diagnostics.clear();
    EXPECT_EQ(converter.ConvertToBinary(0), kFileFailed);
    ASSERT_EQ(observer.diagnostics.size(), 1u);
    EXPECT_EQ(observer.diagnostics[0].file, DiagnosticFile::kOutput);
    EXPECT_STREQ(observer.diagnostics[0].operation, "create");
}

// Runs each conversion into a line beyond the limit, with and without an observer. Unlike the
// lines that are skipped or cut, this one ends the conversion with a failure, and the output of an
// earlier run has to survive it.
TEST(Diagnostics, ALineTooLongFailsTheConversionAtItsLineAndKeepsTheOldOutput) {
    test::TempDir dir;
    const std::string source = dir / "source.txt";
    const std::string output = dir / "out.plu";
    // Stands for the output of an earlier run. It is written once for all rounds, so a round that
    // replaced it would fail the later ones too.
    test::WriteFileBytes(output, "yesterday");
    for (const Target target :
         {Target::kBinary, Target::kType0, Target::kType1, Target::kReadBack}) {
        const std::string first = target == Target::kReadBack ? kPearsScaleText : kApples;
        // An article is two lines in scale text, the 207 and the 208, so the long line is the
        // third there and the second in a source.
        const std::uint64_t line = target == Target::kReadBack ? 3 : 2;
        // Good lines follow the long one, so a conversion that just skipped it would complete and
        // replace the old output.
        test::WriteFileBytes(source, first + kTooLong + first);
        for (const bool observed : {true, false}) {
            RecordingObserver observer;
            ConversionOptions options;
            // Without an observer the failure must show in the result alone, and the old output
            // must be kept all the same.
            if (observed) options.observer = &observer;
            CPluConverter converter;
            converter.SetOptions(options);
            converter.SetInputPath(source.c_str());
            converter.SetOutputPath(output.c_str());
            EXPECT_EQ(ConversionFor(target)(converter), kFileFailed);
            EXPECT_EQ(test::ReadFileBytes(output), "yesterday");
            // The source and the old output and nothing else: no partly written file may be left
            // in the directory.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
            if (observed) {
                // The column is the first byte beyond the limit. The article in front of the long
                // line is converted without an event, so this is the only one.
                const std::vector<Event> expected = {
                    {line, LineReader::kMaxLineLength + 1, K::kLineTooLong}};
                EXPECT_EQ(observer.Events(), expected);
            }
        }
    }
}

// An observer that wants no output once anything was reported, as --strict.
class WithholdingObserver : public RecordingObserver {
public:
    // True until the first diagnostic, so clean input would still be written. It stays false from
    // then on, until someone clears the diagnostics.
    bool KeepOutput() override { return diagnostics.empty(); }
};

TEST(Diagnostics, AnObserverCanStopTheConversionAndKeepTheOldOutput) {
    test::TempDir dir;
    const std::string source = dir / "source.txt";
    const std::string output = dir / "out.plu";
    // The short line in the middle is only skipped by a conversion whose observer does not object,
    // so what is withheld here is withheld by KeepOutput alone.
    test::WriteFileBytes(source, kApples + "1,2\r\n" + kPears);
    test::WriteFileBytes(output, "yesterday");
    WithholdingObserver observer;
    ConversionOptions options;
    options.observer = &observer;
    for (const Target target : {Target::kBinary, Target::kType0, Target::kType1}) {
        CPluConverter converter;
        converter.SetOptions(options);
        converter.SetInputPath(source.c_str());
        converter.SetOutputPath(output.c_str());
        // A result of its own, so that a caller can tell an output held back from a file that
        // failed.
        EXPECT_EQ(ConversionFor(target)(converter), kOutputWithheld);
        EXPECT_EQ(test::ReadFileBytes(output), "yesterday");
        // Again only the source and the old output: what was converted before the observer said no
        // must not stay behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
        // One observer serves all targets. With old diagnostics still in it, the next output would
        // be withheld even if that conversion reported nothing.
        observer.diagnostics.clear();
    }
}

TEST(Diagnostics, NothingIsWrittenWhenTheOutputIsDiscarded) {
    test::TempDir dir;
    const std::string source = dir / "source.txt";
    test::WriteFileBytes(source, kApples);
    ConversionOptions options;
    options.output = OutputSink::kNothing;
    CPluConverter converter;
    converter.SetOptions(options);
    // No output path is set: with kNothing the conversion has to complete without one.
    converter.SetInputPath(source.c_str());
    EXPECT_EQ(converter.ConvertToBinary(0), kCompleted);
    // The source is the only entry, so neither an output nor a temporary file was created next to
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace pluconv
