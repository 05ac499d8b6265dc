/*
 * Feeds scale text to a Type0Reader and checks what it reports: the lines it recognises, the
 * faults it finds with their line and column, and where reading back would end. A Recorder turns
 * the callbacks into strings, Read takes one reader from Feed through Finish to ReadBack, and
 * ReadInPieces repeats that with other piece sizes. Sound input comes from the conversion itself,
 * so the reader is held to what ToScaleText writes, and most fault cases damage that output at
 * known byte offsets. Every test reads through ReadInPieces, so each also shows that issues and
 * lines do not depend on where the input is split.
 */
#include "scaletext/type0_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

const char* KindName(ScaleLineKind kind) {
    switch (kind) {
        case ScaleLineKind::kArticle207:
            return "article 207";
        case ScaleLineKind::kArticle208:
            return "article 208";
        case ScaleLineKind::kCommand207:
            return "command 207";
        case ScaleLineKind::kCommand208:
            return "command 208";
        case ScaleLineKind::kPassThrough:
            return "pass-through";
        case ScaleLineKind::kKeyword:
            return "keyword";
        // Listed in place of a default, so a compiler that warns of unhandled enumerators points
        // here when a kind is added.
        case ScaleLineKind::kUnknown:
            break;
    }
    return "unknown";
}

// Flattens each callback to one string, so that a whole reading compares with a plain list and a
// mismatch prints readably. Issues and lines go to separate lists, so their order relative to each
// other is not recorded.
class Recorder : public Type0Visitor {
public:
    std::vector<std::string> issues;
    std::vector<std::string> lines;

    void OnIssue(const Diagnostic& i) override {
        issues.push_back(std::to_string(i.line) + ":" + std::to_string(i.column) + ": " +
                         SeverityName(SeverityOf(i.kind)) + ": " + i.Text());
    }
    void OnLine(const ScaleTextLine& l) override {
        // The length is that of the whole line, not of the text kept from it. A sound article 207
        // line, third in the file, gives "3 article 207 107 op 0"; " faulty" would stand before
        // the operation.
        std::string line = std::to_string(l.number) + " " + KindName(l.kind) + " " +
                           std::to_string(l.length) + (l.faulty ? " faulty" : "");
        if (l.operation) line += " op " + std::to_string(static_cast<int>(*l.operation));
        lines.push_back(line);
        // Checked inside the callback, so it holds for every line of every test here: the text is
        // cut at kKeptLength while the length goes on counting.
        EXPECT_LE(l.text.size(), Type0Reader::kKeptLength);
        EXPECT_EQ(l.text.size(), std::min<std::uint64_t>(l.length, Type0Reader::kKeptLength));
    }
};

struct Reading {
    bool valid;
    std::vector<std::string> issues;
    std::vector<std::string> lines;
    ReadBackEnd readBack;
};

// Each call builds a new reader, so nothing carries over between piece sizes. ReadBack is asked
// only after Finish, since a 207 line left without its pair shows only when the input ends.
Reading Read(const std::string& text, std::size_t piece) {
    Recorder recorder;
    Type0Reader reader(recorder);
    for (std::size_t at = 0; at < text.size(); at += piece)
        reader.Feed(text.data() + at, std::min(piece, text.size() - at));
    const bool valid = reader.Finish();
    // Warnings must not make a file invalid: the verdict follows the error count alone.
    EXPECT_EQ(valid, reader.Errors() == 0);
    return {valid, recorder.issues, recorder.lines, reader.ReadBack()};
}

// Whole and in pieces of several sizes: all must read the same.
Reading ReadInPieces(const std::string& text) {
    const Reading whole = Read(text, std::max<std::size_t>(text.size(), 1));
    // Pieces of 46 and 108 split a line end: a command's 207 line of 45 characters plus CR is 46,
    // an article's of 107 plus CR is 108, so when such a line comes first its LF opens the next
    // piece.
    for (const std::size_t piece : {1, 2, 46, 108}) {
        const Reading pieces = Read(text, piece);
        EXPECT_EQ(pieces.issues, whole.issues) << "in pieces of " << piece;
        EXPECT_EQ(pieces.lines, whole.lines) << "in pieces of " << piece;
        EXPECT_EQ(pieces.readBack.line, whole.readBack.line) << "in pieces of " << piece;
    }
    return whole;
}

// Must stay above kSource, which is built from it: globals of one source file are initialised in
// the order they are defined.
const std::string kPassThrough = "0002600000 copied as it stands";
const std::string kSource =
    "D:A\n"
    "12,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,Apples\n"
    "D:7\n" +
    kPassThrough + "\nREPEAT_TRS\n";

TEST(Type0Reader, TheConversionsOutputReadsCleanLineByLine) {
    const Reading reading = ReadInPieces(test::ToScaleText(0, kSource));
    EXPECT_TRUE(reading.valid);
    EXPECT_EQ(reading.issues, std::vector<std::string>{});
    // Each article or command becomes a 207 and 208 pair, so five source lines give eight. The 30
    // characters of kPassThrough come out as a line of 895.
    const std::vector<std::string> expected = {
        "1 command 207 45 op 8", "2 command 208 22 op 8", "3 article 207 107 op 0",
        "4 article 208 47 op 0", "5 command 207 45 op 1", "6 command 208 22 op 1",
        "7 pass-through 895",    "8 keyword 10",
    };
    EXPECT_EQ(reading.lines, expected);
    EXPECT_EQ(reading.readBack.line, 0u);
    EXPECT_EQ(reading.readBack.articles, 1u);
    EXPECT_EQ(reading.readBack.commands, 2u);
    EXPECT_EQ(reading.readBack.copied, 2u);
    EXPECT_EQ(reading.readBack.reason, "");
}

TEST(Type0Reader, ReadBackEndsWhereFromScaleTextStops) {
    const std::string articles =
        test::ToScaleText(0, "1,42,0,1.00,0,0,0,0,0,0,0,0,0,A\n2,42,0,1.00,0,0,0,0,0,0,0,0,0,B\n");
    const Reading whole = ReadInPieces(articles);
    EXPECT_EQ(whole.readBack.line, 0u);
    EXPECT_EQ(whole.readBack.articles, 2u);

    const Reading passThrough = ReadInPieces(articles + test::ToScaleText(0, kPassThrough + "\n"));
    EXPECT_EQ(passThrough.readBack.line, 0u);
    EXPECT_EQ(passThrough.readBack.copied, 1u);

    const Reading unknown = ReadInPieces(articles + "0002090000 not a line type 0 writes\n");
    EXPECT_EQ(unknown.readBack.line, 5u);
    EXPECT_EQ(unknown.readBack.articles, 2u);
    EXPECT_EQ(unknown.readBack.reason, "a line of 35 characters that type 0 does not write");

    // 107 characters and CR LF: the first 207 line whole, with nothing after it. With no later
    // line to blame, the stop is at the 207 line itself.
    const Reading lastWithoutPair = ReadInPieces(articles.substr(0, 107 + 2));
    EXPECT_EQ(lastWithoutPair.readBack.line, 1u);
    EXPECT_EQ(lastWithoutPair.readBack.reason, "a 207 line with no 208 line after it");

    const Reading lastWithoutEnd = ReadInPieces(articles.substr(0, 107));
    EXPECT_EQ(lastWithoutEnd.readBack.line, 1u);
    EXPECT_EQ(lastWithoutEnd.readBack.reason, "a 207 line without a line end");

    // Here a line does follow, so the stop is at that line, 2, and the reason names the article's
    // line, 1.
    const Reading oddLine = ReadInPieces(articles.substr(0, 107 + 2) + "0002\r\n");
    EXPECT_EQ(oddLine.readBack.line, 2u);
    EXPECT_EQ(oddLine.readBack.reason,
              "a line of 4 characters where the 208 line of the article on line 1 belongs");
}

// One article and one command as the conversion writes them.
const std::string kGood =
    test::ToScaleText(0, "12,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,Apples\nD:A\n");
// The 207 line takes 107 characters and CR LF, which makes 109; the 208 line adds 47 and 2, which
// makes 158. A change of either line length moves both offsets.
constexpr std::size_t k208 = 109;      // where the article's 208 line starts
constexpr std::size_t kCommand = 158;  // where the command's 207 line starts

std::string With(std::size_t at, const std::string& bytes) {
    std::string text = kGood;
    text.replace(at, bytes.size(), bytes);
    return text;
}

struct BadCase {
    std::string what;
    std::string text;
    std::vector<std::string> issues;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }
};

class Type0ReaderFaults : public ::testing::TestWithParam<BadCase> {};

TEST_P(Type0ReaderFaults, NamesLineColumnAndWhatIsWrong) {
    const Reading reading = ReadInPieces(GetParam().text);
    EXPECT_EQ(reading.issues, GetParam().issues);
    // Worked out from the severity in the issue strings, so the cases with only warnings must read
    // as valid.
    const bool errors =
        std::any_of(reading.issues.begin(), reading.issues.end(),
                    [](const std::string& i) { return i.find(": error: ") != std::string::npos; });
    EXPECT_EQ(reading.valid, !errors);
}

// A wrong character in a number or fixed text is reported at its own column, but a command's
// operation and a value compared with the 207 line at the start of the field: the digit changed at
// offset 21 of the 208 line gives column 17. A 207 line's operation, even a wrong one, is what its
// 208 line is held to, so one changed digit gives two errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, Type0ReaderFaults,
    ::testing::Values(
        BadCase{"a letter in the price",
                With(68, "o"),
                {"1:69: error: price: expected 8 digits, found \"0000o999\""}},
        BadCase{"flags that are no hexadecimal digits",
                With(95, "x"),
                {"1:96: error: flags: expected 4 hexadecimal digits, found \"0x21\""}},
        BadCase{"the record type of the other line",
                With(5, "8"),
                {"1:6: error: record type: expected \"0207\", found \"0208\""}},
        BadCase{"an article line with a command's operation",
                With(9, "8"),
                {"1:10: error: operation: expected \"0000\", found \"0008\""}},
        BadCase{"a fixed character between the fields",
                With(63, "x"),
                {"1:64: error: column 64: expected \" \", found \"x\""}},
        BadCase{"fixed characters of the prefix",
                With(10, "1"),
                {"1:11: error: columns 11-16: expected \"000101\", found \"100101\""}},
        BadCase{"a 208 line of another PLU number",
                With(k208 + 21, "3"),
                {"2:17: error: pluno: expected \"000012\" as on the 207 line, found \"000013\""}},
        BadCase{"a command of operation 3",
                With(kCommand + 9, "3"),
                {"3:7: error: operation: expected \"0001\" or \"0008\", found \"0003\"",
                 "4:7: error: operation: expected \"0003\" as on the 207 line, found \"0008\""}},
        BadCase{"a line of another length",
                kGood.substr(0, k208) + "0002\r\n" + kGood.substr(k208),
                {"2:1: error: expected a line of 107 or 47 characters (an article), 45 or 22 (a "
                 "command), at least 895 (a pass-through line) or REPEAT_TRS, found 4 characters",
                 "3:1: error: a 208 line with no 207 line of its article before it"}},
        BadCase{"a 207 line whose 208 line is missing",
                kGood.substr(0, k208) + kGood.substr(kCommand),
                {"2:1: error: expected the 208 line of the article on line 1, found a line of 45 "
                 "characters"}},
        BadCase{"a 207 line at the end of the file",
                kGood.substr(0, k208),
                {"1:1: error: the article's 207 line has no 208 line after it: the file ends"}},
        BadCase{"a short pass-through line",
                "0002600000 short\r\n",
                {"1:1: error: pass-through line: expected at least 895 characters, found 16"}},
        BadCase{"a keyword with spaces around it",
                " REPEAT_TRS \r\n",
                {"1:1: error: keyword line: expected \"REPEAT_TRS\", found \" REPEAT_TRS \""}},
        BadCase{"a line ended by LF alone",
                kGood.substr(0, 107) + "\n" + kGood.substr(k208),
                {"1:108: warning: the line ends in LF alone: the conversion writes CR LF"}},
        BadCase{"a file whose last line has no line end",
                kGood.substr(0, kGood.size() - 2),
                {"4:23: warning: the file ends without a line end: the conversion ends every "
                 "line in CR LF"}}),
    test::NamedByWhat());

TEST(Type0Reader, KeepsOnlyTheStartOfALongLine) {
    const std::string line = "0002600000" + std::string(100000, 'x');
    const Reading reading = ReadInPieces(line + "\r\n" + kGood);
    EXPECT_TRUE(reading.valid);
    ASSERT_FALSE(reading.lines.empty());
    // 10 characters of prefix and 100000 of filler: the full length is reported although only the
    // start is kept.
    EXPECT_EQ(reading.lines[0], "1 pass-through 100010");
}

}  // namespace
}  // namespace pluconv
