/*
 * Checks how the start of a file tells what kind of file it is. Sample heads are partly typed out
 * and partly made by real conversions, so that the sniffer is tested on what the converter writes.
 * One table runs each head through SniffFileKind under both record line rules; another asks
 * CouldBegin whether a head fits a kind of output. A plain test in between checks the names of
 * known signatures.
 */
#include "article/file_kind.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "support/case_name.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

const std::string kApples = "12,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,Apples";
// A line of 10 + 885 = 895 characters. The whole-line rule takes it for type 0, the prefix rule
// does not.
const std::string kPassThrough = "0002600000" + std::string(885, ' ');
// These conversions run while the globals are being initialised, top to bottom, so kApples has to
// stay above them.
const std::string kType0Article = test::ToScaleText(0, kApples + "\n");
const std::string kType0Command = test::ToScaleText(0, "D:A\n");
const std::string kType1 = test::ToScaleText(1, kApples + "\n");
// The article of kApples with semicolons between the fields. Its price has a decimal comma, so a
// row split by semicolons still contains a comma.
const std::string kSemicolonRow = "12;4600000000042;1;9,99;2;5;0;0;0;250;1;0;1;Apples\r\n";

struct KindCase {
    const char* what;
    std::string head;
    FileKind tool;  // RecordLineRule::kWholeLine
    FileKind page;  // RecordLineRule::kRecordPrefix

    // Keeps GoogleTest from printing the head, which may be long or binary, as the parameter.
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.what; }
};

class SniffedKind : public testing::TestWithParam<KindCase> {};

TEST_P(SniffedKind, IsTheFilesKind) {
    const KindCase& c = GetParam();
    // Comparing names makes a failure readable, and the std::string makes it a comparison of text
    // whatever string type the function returns.
    EXPECT_EQ(FileKindName(SniffFileKind(c.head)), std::string(FileKindName(c.tool)));
    EXPECT_EQ(FileKindName(SniffFileKind(c.head, RecordLineRule::kRecordPrefix)),
              std::string(FileKindName(c.page)));
}

using K = FileKind;

// The two kinds differ where the rules do: "00020000000000000000" is twenty characters long, so it
// is source by whole lines but type 0 by its prefix. A single PLU line outweighs a semicolon row,
// and the text a;b;...;n adds thirteen semicolons to a PLU line without making it a spreadsheet.
// One unknown column turns a header row into source. substr(192) cuts off the first line of kType1
// with its line end. Literals passed without a length stop at their first NUL, so the PNG head is
// its eight signature bytes and the one NUL appended.
INSTANTIATE_TEST_SUITE_P(
    Heads, SniffedKind,
    testing::Values(
        KindCase{"a PLU line", kApples + "\r\n", K::kSource, K::kSource},
        KindCase{"an empty file", "", K::kSource, K::kSource},
        KindCase{"a command first", "D:A\r\n" + kApples, K::kSource, K::kSource},
        KindCase{"a binary file", test::ToBinary(kApples + "\n"), K::kBinary, K::kBinary},
        KindCase{"another version of the magic", "ZARQ_PX27_BINFILE_V5.00  ", K::kBinary,
                 K::kBinary},
        KindCase{"type 0 starting with a command", kType0Command + kType0Article, K::kScaleText0,
                 K::kScaleText0},
        KindCase{"type 0 of an article", kType0Article, K::kScaleText0, K::kScaleText0},
        KindCase{"type 0 starting with a pass-through line", kPassThrough + "\r\n", K::kScaleText0,
                 K::kSource},
        KindCase{"REPEAT_TRS before type 0", "REPEAT_TRS\r\nREPEAT_TRS\r\n" + kType0Article,
                 K::kScaleText0, K::kScaleText0},
        KindCase{"REPEAT_TRS before source", "REPEAT_TRS\r\n" + kApples, K::kSource,
                 K::kScaleText0},
        KindCase{"a short pass-through line", "0002600000 copied\r\n" + kApples, K::kSource,
                 K::kSource},
        KindCase{"a record line of another length", std::string(20, '0').replace(3, 1, "2"),
                 K::kSource, K::kScaleText0},
        KindCase{"type 1", kType1, K::kScaleText1, K::kScaleText1},
        KindCase{"type 1 from its 208 line", kType1.substr(192), K::kScaleText1, K::kScaleText1},
        KindCase{"a header row", "pluno,itemCode,price,text\r\n" + kApples, K::kSpreadsheet,
                 K::kSpreadsheet},
        KindCase{"a header row of aliases and spaces", "PLU;Item Code;Name;Price\r\n",
                 K::kSpreadsheet, K::kSpreadsheet},
        KindCase{"a Russian header row after a UTF-8 mark",
                 "\xEF\xBB\xBF\xD0\x9F\xD0\x9B\xD0\xA3;\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0\r\n",
                 K::kSpreadsheet, K::kSpreadsheet},
        KindCase{"a Russian header row in Windows-1251", "\xCF\xCB\xD3\t\xD6\xE5\xED\xE0\r\n",
                 K::kSpreadsheet, K::kSpreadsheet},
        KindCase{"a header row with an unknown column", "pluno;price;colour\r\n", K::kSource,
                 K::kSource},
        KindCase{"a separator line", "sep=;\r\n" + kSemicolonRow, K::kSpreadsheet, K::kSpreadsheet},
        KindCase{"rows split by semicolons", kSemicolonRow + kSemicolonRow, K::kSpreadsheet,
                 K::kSpreadsheet},
        KindCase{"rows split by tabs", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\tx\n",
                 K::kSpreadsheet, K::kSpreadsheet},
        KindCase{"semicolons and a PLU line", kSemicolonRow + kApples + "\r\n", K::kSource,
                 K::kSource},
        KindCase{"a PLU line with semicolons in its text",
                 "1,2,3,4,5,6,7,8,9,10,11,12,13,a;b;c;d;e;f;g;h;i;j;k;l;m;n\r\n", K::kSource,
                 K::kSource},
        KindCase{"a PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR" + std::string(1, '\0'), K::kNotText,
                 K::kNotText},
        KindCase{"a ZIP", "PK\x03\x04\x14\0", K::kNotText, K::kNotText},
        KindCase{"a PDF", "%PDF-1.7\n", K::kNotText, K::kNotText},
        KindCase{"a GZIP", "\x1F\x8B\x08", K::kNotText, K::kNotText},
        KindCase{"NUL bytes in the first line", std::string("1,2\0,3\n", 7), K::kNotText,
                 K::kNotText},
        KindCase{"NUL bytes past the first line", kApples + "\n" + std::string(3, '\0'), K::kSource,
                 K::kSource}),
    test::NamedByWhat{});

// An empty name means that no signature was recognised, which is not the same as text: the head
// with a NUL in its first line has no name here, yet SniffFileKind calls it kNotText.
TEST(NotTextSignature, NamesTheKnownSignatures) {
    const std::pair<std::string, std::string_view> cases[] = {
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR", "png"},
        {"PK\x03\x04\x14\0", "zip"},
        {"PK\x05\x06", "zip"},
        {"%PDF-1.7\n", "pdf"},
        {"\x1F\x8B\x08", "gzip"},
        {"\x89PN", ""},  // a signature cut short
        {std::string("1,2\0,3\n", 7), ""},
        {kApples, ""},
        {"", ""},
    };
    for (const auto& [head, name] : cases) EXPECT_EQ(NotTextSignature(head), name) << head;
}

struct BeginCase {
    const char* what;
    WrittenKind kind;
    std::string head;
    // Whether `head` is acceptable as the start of a file of `kind`.
    bool could;

    friend void PrintTo(const BeginCase& c, std::ostream* os) { *os << c.what; }
};

class BeginsAs : public testing::TestWithParam<BeginCase> {};

TEST_P(BeginsAs, TheKindThatReplacesIt) {
    const BeginCase& c = GetParam();
    EXPECT_EQ(CouldBegin(c.kind, c.head), c.could);
}

// A head need not hold an article: the keyword line passes as scale text and "S" as source. Commas
// alone are not enough, as "1,2,3" has two where kApples has thirteen.
INSTANTIATE_TEST_SUITE_P(
    Heads, BeginsAs,
    testing::Values(BeginCase{"binary", WrittenKind::kBinary, test::ToBinary(kApples), true},
                    BeginCase{"source as binary", WrittenKind::kBinary, kApples, false},
                    BeginCase{"scale text", WrittenKind::kScaleText, kType1, true},
                    BeginCase{"the keyword", WrittenKind::kScaleText, "REPEAT_TRS\n", true},
                    BeginCase{"source as scale text", WrittenKind::kScaleText, kApples, false},
                    BeginCase{"source", WrittenKind::kSource, kApples, true},
                    BeginCase{"a stop line", WrittenKind::kSource, "S\n", true},
                    BeginCase{"binary as source", WrittenKind::kSource, test::ToBinary(kApples),
                              false},
                    BeginCase{"a few commas", WrittenKind::kSource, "1,2,3\n", false}),
    test::NamedByWhat{});

}  // namespace
}  // namespace pluconv
