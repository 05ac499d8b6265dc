/*
 * Pins down the type-0 scale text column by column. An article becomes a 207 line of 107
 * characters and a 208 line of 47 that repeats its PLU number, a command becomes a shorter pair,
 * and pass-through lines and the keyword stay single lines. The tests convert source text in
 * memory and compare either the whole text or the columns of one field. Lines that cannot be
 * converted are left out, while an empty line ends the input.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/canonical_lines.h"
#include "support/case_name.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

using test::CrLfLines;
using test::ToScaleText;

using test::kPears207;
using test::kPears208;

const std::string kPears = test::kPearsLine + "\r\n";

// Every line gets its line end, the last one too, as in the converter's output.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

TEST(Type0ScaleText, PearsGiveTheirTwoRecordLines) {
    ASSERT_EQ(kPears207.size(), 107u);
    EXPECT_EQ(ToScaleText(0, kPears), CrLf({kPears207, kPears208}));
}

TEST(Type0ScaleText, LfAndCrLfSourcesGiveTheSameText) {
    // The literal repeats the Pears line with LF ends, so it has to change together with
    // test::kPearsLine.
    EXPECT_EQ(ToScaleText(0, "7,123,45,1.25,3,12,1,5,6,250,1,1,1,Pears\nD:3\n"),
              ToScaleText(0, kPears + "D:3\r\n"));
}

// The column `at` counts from 0 in the 207 line. Each source line has at least the 13 commas an
// article needs, and the fields left empty read as 0.
struct FieldCase {
    const char* what;
    std::string line;
    std::size_t at;
    std::string expected;

    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.what; }
};

class Type0Field : public testing::TestWithParam<FieldCase> {};

TEST_P(Type0Field, IsPlacedInItsColumns) {
    const FieldCase& c = GetParam();
    const std::vector<std::string> lines = CrLfLines(ToScaleText(0, c.line + "\r\n"));
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 107u);
    EXPECT_EQ(lines[0].substr(c.at, c.expected.size()), c.expected);
    // The 208 line takes columns 16 to 21 of the 207 line as its PLU number, so a number cut
    // there, 1234567 to 123456, is cut the same way in both.
    EXPECT_EQ(lines[1], "0002080000000101" + lines[0].substr(16, 6) + std::string(25, '0'));
}

// Values too wide for their columns keep their leading characters: field 3 turns 12345 into 1234.
// Field 10 is rounded, 2.5 to 3, while the price 2.675 gives 267 because the nearest
// single-precision number lies just below it. Only bit 0 of a flag field counts, so 2,3,2 sets
// field 12 alone and gives 0002. The text fills columns 35 to 62 and a space follows in 63, so the
// 0 that ends both text cases is the first digit of the price.
INSTANTIATE_TEST_SUITE_P(
    Fields, Type0Field,
    testing::Values(
        FieldCase{"seven-digit pluno, first six digits", "1234567,,,,,,,,,,,,,x", 16, "123456"},
        FieldCase{"itemCode 42", "1,42,,,,,,,,,,,,x", 22, "0000000000042"},
        FieldCase{"15-digit itemCode, first 13", "1,123456789012345,,,,,,,,,,,,x", 22,
                  "1234567890123"},
        FieldCase{"price 9.99", "1,,,9.99,,,,,,,,,,x", 64, "00000999"},
        FieldCase{"price 2.675, single precision", "1,,,2.675,,,,,,,,,,x", 64, "00000267"},
        FieldCase{"field7 12, leading character", "1,,,,,,12,,,,,,,x", 72, "1"},
        FieldCase{"field5 123, leading characters", "1,,,,123,,,,,,,,,x", 73, "12"},
        FieldCase{"field10 2.5 rounded", "1,,,,,,,,,2.5,,,,x", 79, "00000000003"},
        FieldCase{"field10 unscaled", "1,,,,,,,,,2500,,,,x", 79, "00000002500"},
        FieldCase{"field3 12345", "1,,12345,,,,,,,,,,,x", 90, "1234"},
        FieldCase{"flags of fields 11 and 13", "1,,,,,,,,,,1,0,1,x", 94, "0021"},
        FieldCase{"flags use bit 0 only", "1,,,,,,,,,,2,3,2,x", 94, "0002"},
        FieldCase{"field9, field8, field6", "1,,,,,7,,8,9,,,,,x", 98, "009008007"},
        FieldCase{"30-byte text, first 28", "1,,,,,,,,,,,,,abcdefghijklmnopqrstuvwxyz01234", 35,
                  "abcdefghijklmnopqrstuvwxyz01 0"},
        FieldCase{"text trimmed, inner spaces kept", "1,,,,,,,,,,,,,  Big  box  ,more", 35,
                  "Big  box" + std::string(21, ' ') + "0"}),
    test::NamedByWhat());

struct LinesCase {
    const char* what;
    std::string source;
    std::vector<std::string> expected;

    friend void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.what; }
};

class Type0Lines : public testing::TestWithParam<LinesCase> {};

TEST_P(Type0Lines, AreWritten) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(ToScaleText(0, c.source), CrLf(c.expected)) << c.what;
}

// The 207 line of a command is filled with 23 spaces to 45 characters, its 208 line is not filled.
// Deleting all PLUs is operation 0008 with number 0; a single PLU uses 0001.
const std::string kAll207 = "0002070008000100000000" + std::string(23, ' ');
const std::string kAll208 = "0002080008000100000000";

// The filling adds up to 895: 13 characters and 882 spaces. The prefix counts only in the first
// column, so the line with a space before it is no pass-through line and, lacking commas, writes
// nothing. A line of spaces is skipped and the Pears after it still appear, whereas after a truly
// empty line the second Pears are not read. A command's number has a least width of six digits, so
// 1234567 makes both of its lines one character longer.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Type0Lines,
    testing::Values(
        LinesCase{"pass-through filled to 895",
                  "0002600000abc\r\n",
                  {"0002600000abc" + std::string(882, ' ')}},
        LinesCase{"pass-through longer than 895, whole",
                  "0002600000" + std::string(990, 'x'),
                  {"0002600000" + std::string(990, 'x')}},
        LinesCase{"pass-through as read, spaces kept",
                  "0002600000 , \r\n",
                  {"0002600000 , " + std::string(882, ' ')}},
        LinesCase{"pass-through only from the first column",
                  " 0002600000abc\r\n" + kPears,
                  {kPears207, kPears208}},
        LinesCase{"keyword trimmed", "  REPEAT_TRS \t\r\n", {"REPEAT_TRS"}},
        LinesCase{"blank line skipped", "   \r\n" + kPears, {kPears207, kPears208}},
        LinesCase{"empty line ends", kPears + "\r\n" + kPears, {kPears207, kPears208}},
        LinesCase{"d:a", "d:a\r\n", {kAll207, kAll208}},
        LinesCase{"D:A trimmed, all PLUs", "  D:A  \r\n", {kAll207, kAll208}},
        LinesCase{"D:25",
                  "D:25\r\n",
                  {"0002070001000100000025" + std::string(23, ' '), "0002080001000100000025"}},
        LinesCase{"number in full, not cut",
                  "D:1234567\r\n",
                  {"00020700010001001234567" + std::string(23, ' '), "00020800010001001234567"}},
        LinesCase{"D alone, PLU 0",
                  "D\r\n",
                  {"0002070001000100000000" + std::string(23, ' '), "0002080001000100000000"}},
        LinesCase{"twelve commas, nothing",
                  "1,2,3,4,5,6,7,8,9,10,11,12,x\r\n" + kPears,
                  {kPears207, kPears208}}),
    test::NamedByWhat());

// The item code 5 before the stop is kept, and the text is still found after it. The 43 zeros are
// columns 64 to 106, which hold the price and all later fields.
TEST(Type0ScaleText, EveryArticleStartsFromZeros) {
    // The scan of the second line stops at the minus sign: what follows is
    // 0, not what the Pears line held.
    const std::string plums207 =
        "0002070000000101"
        "000008"
        "0000000000005"
        "Plums" +
        std::string(23, ' ') + " " + std::string(43, '0');
    const std::string plums208 =
        "0002080000000101"
        "000008" +
        std::string(25, '0');
    // Pears come first because their fields are not zero: a value such as 45 or 1.25 carried over
    // would show in the Plums line.
    EXPECT_EQ(ToScaleText(0, kPears + "8,5,-3,1.25,3,12,1,5,6,250,1,1,1,Plums\r\n"),
              CrLf({kPears207, kPears208, plums207, plums208}));
}

}  // namespace
}  // namespace pluconv
