// The page's binding layer, natively: what the page shows must be what the
// library reads, whichever part of a file it asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_file_diff.h"
#include "binary_table.h"
#include "binary_to_source.h"
#include "content_kind.h"
#include "scale_text_check.h"
#include "source_line.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/run_conversion.h"
#include "support/temp_dir.h"
#include "web_conversion.h"

namespace pluconv::web {
namespace {

// Builds small sources, converts them with the test helpers and checks that the web layer's
// tables, conversions, checks and diffs agree with the result. PluLine and MixedSource supply the
// input, Write puts bytes into the fixture's temporary directory, and ArticleOffset predicts where
// an article lands in the binary file, so offsets and row numbers are compared with figures worked
// out apart from the reader. Several tests pass a small limit, to show that a list stops there
// while its count goes on.
std::string PluLine(int pluno, const std::string& text = "Apples") {
    return std::to_string(pluno) + ",4600000000042,1,9.99,2,5,0,0,0,250,1,0,1," + text + "\r\n";
}

// A command, twenty articles (three blocks), another command, five articles.
std::string MixedSource() {
    // Rows of the binary count commands too: D:A is row 0, articles 1 to 20 are rows 1 to 20, D:7
    // is row 21 and articles 21 to 25 are rows 22 to 26. A change here has to be carried into
    // ArticleOffset and the row numbers in the tests.
    std::string source = "D:A\r\n";
    for (int n = 1; n <= 20; ++n) source += PluLine(n);
    source += "D:7\r\n";
    for (int n = 21; n <= 25; ++n) source += PluLine(n);
    return source;
}

// Byte sizes from which ArticleOffset is computed: 25 bytes open the file, a block has a 15-byte
// header, and an article record takes 68 bytes, with its text from byte 17, counted from 0.
constexpr std::size_t kMagicSize = 25;
constexpr std::size_t kHeaderSize = 15;
constexpr std::size_t kRecordSize = 68;
constexpr std::size_t kTextAt = 17;

class WebBindingTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ / name;
        test::WriteFileBytes(path, bytes);
        return path;
    }

    // The offset of the n-th article record (from 0) of MixedSource's file.
    static std::size_t ArticleOffset(std::size_t n) {
        // The D:A block is a header and 27 bytes, so the first article block starts at 25 + 15 +
        // 27 = 67 and ArticleOffset(0) is 82.
        std::size_t at = kMagicSize + kHeaderSize + 27;  // the D:A block
        // The comma operator keeps both steps under the if. From the 21st article on, three blocks
        // with 20 records and the D:7 block lie ahead, and n starts again because the command
        // closes the block. ArticleOffset(24) has n = 4 and gives 67 + 1447 + 15 + 272 = 1801.
        if (n >= 20) at += 3 * kHeaderSize + 20 * kRecordSize + kHeaderSize + 27, n -= 20;
        // A block holds up to eight articles, so n / 8 + 1 headers precede the record: for n = 8
        // that is 67 + 2 * 15 + 8 * 68 = 641.
        return at + (n / 8 + 1) * kHeaderSize + n * kRecordSize;
    }

    test::TempDir dir_;
};

TEST_F(WebBindingTest, AnyRunOfRowsReadsAsTheWholeFile) {
    const BinaryTable table(Write("mixed.plu", test::ToBinary(MixedSource())), 10);
    ASSERT_TRUE(table.Valid());
    ASSERT_EQ(table.RowCount(), 27u);
    const std::vector<TableRow> all = table.Rows(0, 100);
    ASSERT_EQ(all.size(), 27u);
    EXPECT_EQ(all[0].operation, Operation::kAllPlus);
    EXPECT_EQ(all[21].operation, Operation::kOnePlu);
    EXPECT_EQ(all[21].values.pluno, 7);
    EXPECT_EQ(all[1].values.pluno, 1);
    EXPECT_EQ(all[1].values.offset, ArticleOffset(0));
    EXPECT_EQ(all[26].values.offset, ArticleOffset(24));
    EXPECT_EQ(all[26].values.price, 999);
    EXPECT_EQ(all[26].values.Text(), "Apples" + std::string(22, ' '));

    // Runs that start and end inside blocks, on their edges, and past the end.
    const std::pair<std::size_t, std::size_t> runs[] = {{0, 1},  {7, 3},  {8, 1},  {9, 20},
                                                        {20, 2}, {26, 5}, {27, 1}, {100, 1}};
    for (const auto& [first, count] : runs) {
        const std::vector<TableRow> rows = table.Rows(first, count);
        // The inner min keeps the unsigned subtraction from wrapping round: a run from 100 expects
        // 27 - 27 = 0 rows, and {26, 5} expects 1. It has to be an ASSERT, because the loop below
        // indexes all with first + i.
        ASSERT_EQ(rows.size(), std::min(count, 27 - std::min<std::size_t>(first, 27)))
            << first << "+" << count;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].values.offset, all[first + i].values.offset) << first + i;
            EXPECT_EQ(rows[i].values.pluno, all[first + i].values.pluno) << first + i;
        }
    }
}

TEST_F(WebBindingTest, RowAtFindsTheRecordOfAnyByte) {
    const BinaryTable table(Write("mixed.plu", test::ToBinary(MixedSource())), 10);
    EXPECT_EQ(table.RowAt(ArticleOffset(0)), 1u);
    EXPECT_EQ(table.RowAt(ArticleOffset(0) + kRecordSize - 1), 1u);
    // Row 9 is the first article of that block, so a header byte counts towards the record that
    // follows it.
    EXPECT_EQ(table.RowAt(ArticleOffset(8) - kHeaderSize), 9u);  // the block's header
    EXPECT_EQ(table.RowAt(ArticleOffset(24) + 10), 26u);
    EXPECT_EQ(table.RowAt(kMagicSize - 1), std::nullopt);
    EXPECT_EQ(table.RowAt(ArticleOffset(24) + kRecordSize), std::nullopt);
}

TEST_F(WebBindingTest, AFileCutShortKeepsTheRecordsBeforeTheFault) {
    const std::string binary = test::ToBinary(MixedSource());
    // Taking 10 bytes off leaves 58 of the last 68-byte record, so row 26 is lost and the 26 rows
    // before it stay readable. Rows(25, 5) then gives row 25 alone.
    const BinaryTable table(Write("cut.plu", binary.substr(0, binary.size() - 10)), 10);
    EXPECT_TRUE(table.Opened());
    EXPECT_FALSE(table.Valid());
    ASSERT_TRUE(table.Fault());
    EXPECT_EQ(table.Fault()->field, "block records");
    EXPECT_EQ(table.RowCount(), 26u);
    EXPECT_EQ(table.Rows(25, 5).size(), 1u);
}

TEST_F(WebBindingTest, WarningsAreKeptUpToTheLimitAndAllCounted) {
    std::string binary = test::ToBinary(MixedSource());
    // Byte 45 follows the 28 bytes of text that start at byte 17. Overwriting it leaves the table
    // valid and gives one warning for each of the three records.
    for (std::size_t n : {2, 3, 4}) binary[ArticleOffset(n) + 45] = '#';  // the separator
    const BinaryTable table(Write("warned.plu", binary), 2);
    EXPECT_TRUE(table.Valid());
    EXPECT_EQ(table.Warnings().size(), 2u);
    EXPECT_EQ(table.WarningCount(), 3u);
    EXPECT_EQ(table.RowAt(table.Warnings()[0].offset), 3u);
}

TEST_F(WebBindingTest, AMissingFileIsNotOpened) {
    const BinaryTable table(dir_ / "missing.plu", 10);
    EXPECT_FALSE(table.Opened());
    EXPECT_FALSE(table.Valid());
    EXPECT_EQ(table.RowCount(), 0u);
}

TEST_F(WebBindingTest, TheFirstDiagnosticsAreKeptAndAllCounted) {
    std::string source;
    // Each of these lines has three fields where an article has fourteen, so it is skipped with a
    // warning. The last line's 40-byte text exceeds the 28 bytes of a record and gives the note.
    // Of these six diagnostics the collector keeps the first three.
    for (int n = 0; n < 5; ++n) source += "1,2,3\r\n";
    source += PluLine(1, std::string(40, 'x'));
    DiagnosticCollector collector(3);
    EXPECT_EQ(RunConversion(WebConversion::kToBinary, Write("s.txt", source), "",
                            SourceEncoding::kBytes, collector),
              0);
    ASSERT_EQ(collector.Kept().size(), 3u);
    EXPECT_EQ(collector.Kept()[2].line, 3u);
    EXPECT_EQ(collector.Count(Severity::kWarning), 5u);
    EXPECT_EQ(collector.Count(Severity::kNote), 1u);
    EXPECT_EQ(collector.Total(), 6u);
    EXPECT_EQ(collector.Summary().linesRead, 6u);
    EXPECT_EQ(collector.Summary().skipped, 5u);
}

// Pairs a conversion with the helper that gives the expected bytes. expected is a plain function
// pointer, so a lambda used for it cannot capture; the two lambdas below wrap ToScaleText to fix
// its type argument.
struct ConversionCase {
    const char* what;
    WebConversion conversion;
    std::string (*expected)(const std::string& input);
    bool fromScaleText;
};

class WebConversionTest : public WebBindingTest,
                          public testing::WithParamInterface<ConversionCase> {};

TEST_P(WebConversionTest, RunsTheLibrarysConversion) {
    const ConversionCase& c = GetParam();
    const std::string source = test::ReadFileBytes(PLUCONV_EXAMPLES "/articles.txt");
    const std::string input =
        c.fromScaleText ? test::ToScaleText(0, PluLine(1) + PluLine(2)) : source;
    const std::string inputPath = Write("input", input);
    DiagnosticCollector collector(10);
    EXPECT_EQ(
        RunConversion(c.conversion, inputPath, dir_ / "output", SourceEncoding::kBytes, collector),
        0);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "output"), c.expected(input));
}

INSTANTIATE_TEST_SUITE_P(
    Each, WebConversionTest,
    testing::Values(ConversionCase{"to binary", WebConversion::kToBinary, &test::ToBinary, false},
                    ConversionCase{"to scale text 0", WebConversion::kToScaleText0,
                                   [](const std::string& s) { return test::ToScaleText(0, s); },
                                   false},
                    ConversionCase{"to scale text 1", WebConversion::kToScaleText1,
                                   [](const std::string& s) { return test::ToScaleText(1, s); },
                                   false},
                    ConversionCase{"from scale text", WebConversion::kScaleTextToSource,
                                   &test::ScaleTextToSource, true}),
    test::NamedByWhat{});

TEST_F(WebBindingTest, SourceFromBinaryConvertsBackAndCountsItsLosses) {
    const std::string binary = test::ToBinary(MixedSource());
    const BinaryToSource clean = WriteSourceFromBinary(Write("a.plu", binary), dir_ / "a.txt", 5);
    EXPECT_TRUE(clean.written);
    EXPECT_FALSE(clean.fault);
    EXPECT_EQ(clean.lossCount, 0u);
    EXPECT_EQ(test::ToBinary(test::ReadFileBytes(dir_ / "a.txt")), binary);

    std::string lossy = binary;
    // Turns the word into Ap,les in the first and sixth articles. A comma separates source fields,
    // so each of them is a loss; the limit of 1 keeps the first, and lossCount still says 2.
    for (std::size_t n : {0, 5}) lossy[ArticleOffset(n) + kTextAt + 2] = ',';
    const BinaryToSource lost = WriteSourceFromBinary(Write("b.plu", lossy), dir_ / "b.txt", 1);
    EXPECT_TRUE(lost.written);
    EXPECT_EQ(lost.losses.size(), 1u);
    EXPECT_EQ(lost.lossCount, 2u);
    EXPECT_EQ(lost.losses[0].offset, ArticleOffset(0));

    // 100 bytes reach only 18 bytes into the first article record, which starts at byte 82.
    const BinaryToSource cut =
        WriteSourceFromBinary(Write("c.plu", binary.substr(0, 100)), dir_ / "c.txt", 1);
    ASSERT_TRUE(cut.fault);
    EXPECT_EQ(cut.fault->field, "block records");
}

TEST(ContentKindTest, TellsTheFilesApartByTheirStart) {
    const std::string scale0 = test::ToScaleText(0, PluLine(1));
    const std::string scale1 = test::ToScaleText(1, PluLine(1));
    struct Case {
        std::string start;
        ContentKind kind;
    };
    // The start with a NUL byte passes its length, 7, because a string built from the literal
    // alone would end at the NUL.
    const Case cases[] = {
        {test::ToBinary(PluLine(1)), ContentKind::kBinary},
        {scale0, ContentKind::kScaleText0},
        {scale0.substr(0, 50), ContentKind::kScaleText0},  // a start of the first line
        {test::ToScaleText(0, "D:A\r\n"), ContentKind::kScaleText0},
        {"REPEAT_TRS\r\n", ContentKind::kScaleText0},
        {scale1, ContentKind::kScaleText1},
        {scale1.substr(scale1.find('\n') + 1), ContentKind::kScaleText1},  // from its 208 line
        {PluLine(1), ContentKind::kSourceText},
        {"0002,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,Apples\r\n", ContentKind::kSourceText},
        {"D:A\r\n", ContentKind::kSourceText},
        {"", ContentKind::kSourceText},
        {"\xEF\xBB\xBFpluno;price;text\r\n1;2,5;Apples\r\n", ContentKind::kSpreadsheet},
        {"\x89PNG\r\n\x1A\n", ContentKind::kNotText},
        {std::string("1,2\0,3\n", 7), ContentKind::kNotText},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOfContent(c.start), c.kind) << c.start;
}

TEST_F(WebBindingTest, ASpreadsheetOfABinaryFileReadsBackIntoIt) {
    const std::string binary = Write("in.plu", test::ToBinary("D:A\r\n" + PluLine(1)));
    const BinaryToSource run =
        WriteSpreadsheetFromBinary(binary, dir_ / "rows.csv", 10, {{';', true}, true});
    EXPECT_TRUE(run.written);
    EXPECT_EQ(run.lossCount, 0u);
    const std::string rows = test::ReadFileBytes(dir_ / "rows.csv");
    EXPECT_TRUE(rows.starts_with("\xEF\xBB\xBFpluno;itemCode;field3;price;")) << rows;
    DiagnosticCollector collector(10);
    EXPECT_EQ(RunConversion(WebConversion::kToBinary, dir_ / "rows.csv", dir_ / "back.plu",
                            SourceEncoding::kBytes, collector, SourceFormat::kCsv),
              0);
    EXPECT_EQ(collector.Total(), 0u);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "back.plu"), test::ReadFileBytes(binary));
}

TEST_F(WebBindingTest, SourceLinesAreTheLinesTheConversionsRead) {
    // Mixes CRLF and LF ends, an empty line and a last line without an end. Lines count from 1,
    // and an empty line gives an empty string where a line past the end gives nullopt.
    const std::string path = Write("lines.txt", "first\r\nsecond\n\nfourth");
    EXPECT_EQ(SourceLineAt(path, 1), "first");
    EXPECT_EQ(SourceLineAt(path, 2), "second");
    EXPECT_EQ(SourceLineAt(path, 3), "");
    EXPECT_EQ(SourceLineAt(path, 4), "fourth");
    EXPECT_EQ(SourceLineAt(path, 5), std::nullopt);
    EXPECT_EQ(SourceLineAt(dir_ / "missing.txt", 1), std::nullopt);
}

TEST_F(WebBindingTest, ScaleTextIsCheckedLineByLine) {
    std::string source;
    for (int n = 1; n <= 4; ++n) source += PluLine(n);
    const std::string scaleText = test::ToScaleText(0, source);
    const ScaleTextCheck clean = CheckScaleText(Write("clean.txt", scaleText), 5);
    EXPECT_TRUE(clean.opened);
    EXPECT_EQ(clean.lines, 8u);
    EXPECT_TRUE(clean.issues.empty());
    EXPECT_EQ(clean.readBack.articles, 4u);
    EXPECT_EQ(clean.readBack.line, 0u);

    std::string damaged = scaleText;
    // The first digit of the price in the 207 lines of the first and third articles.
    for (std::size_t article : {0, 2}) damaged[article * (109 + 49) + 64] = 'x';
    const ScaleTextCheck faulty = CheckScaleText(Write("faulty.txt", damaged), 1);
    EXPECT_EQ(faulty.issues.size(), 1u);
    EXPECT_EQ(faulty.bySeverity[static_cast<std::size_t>(Severity::kError)], 2u);
    EXPECT_EQ(faulty.issues[0].line, 1u);
    // Offsets count from 0 and columns from 1, so the byte at offset 64 is column 65. The two
    // lines of an article take 109 + 49 = 158 bytes, which puts the other damaged byte at 2 * 158
    // + 64 = 380.
    EXPECT_EQ(faulty.issues[0].column, 65u);
}

TEST_F(WebBindingTest, DiffTellsTheDifferencesAndWhereAFileIsFaulty) {
    const std::string a = Write("a.plu", test::ToBinary(MixedSource()));
    std::string changed = MixedSource();
    // The first match is article 3 itself, ahead of the same characters in the lines of 13 and 23.
    // Old and new text are both 22 characters long.
    changed.replace(changed.find("3,4600000000042,1,9.99"), 22, "3,4600000000042,1,9.50");
    const std::string b = Write("b.plu", test::ToBinary(changed + PluLine(30)));
    const FileDiff diff = DiffFiles(a, b, 1);
    EXPECT_TRUE(diff.opened);
    // One changed price and one added article make two differences, of which the limit of 1 keeps
    // the first.
    EXPECT_EQ(diff.count, 2u);
    ASSERT_EQ(diff.differences.size(), 1u);
    EXPECT_EQ(diff.differences[0].kind, DifferenceKind::kRecordChanged);
    EXPECT_EQ(diff.differences[0].pluno, 3);
    EXPECT_EQ(diff.byKind[static_cast<std::size_t>(DifferenceKind::kRecordAdded)], 1u);

    const std::string bytes = test::ReadFileBytes(b);
    const FileDiff cut = DiffFiles(a, Write("cut.plu", bytes.substr(0, bytes.size() - 1)), 10);
    EXPECT_FALSE(cut.faultA);
    ASSERT_TRUE(cut.faultB);
    EXPECT_FALSE(DiffFiles(a, dir_ / "missing.plu", 10).opened);
}

}  // namespace
}  // namespace pluconv::web
