/*
 * Checks the way back from type-0 scale text to source lines. An article or a command takes two
 * lines there, a 207 line and its matching 208 line, and gives one source line only when both are
 * right. The first tests fix the format with the Apples article, the column tests overwrite parts
 * of its 207 line, and the pair tests show where reading stops and that the lines finished before
 * it are kept. The last group starts from source text, converts it to type 0 and reads that back.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/canonical_lines.h"
#include "support/case_name.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

using test::ScaleTextToSource;
using test::ToBinary;

using test::kApples207;
using test::kApples208;
using test::kApplesPair;

// Numbers come back padded to a least width, not as they were first typed: PLU 12 as "    12", the
// item code as 13 characters, the price with two decimals and field 10 with three. A wider value
// is printed whole, as 2100 is in field 3 of a case below.
const std::string kApplesSource =
    "    12,0000000000000, 0,   9.99, 0,  0,0,  0,  0,2500.000,1,0,1,Apples";

// Overwrites characters in place, so the line keeps its length as long as the new ones end within
// it. Any other length would move the columns that the read-back relies on.
std::string With(std::string line, std::size_t at, const std::string& chars) {
    return line.replace(at, chars.size(), chars);
}

TEST(ScaleTextToSource, ApplesGiveTheirSourceLine) {
    ASSERT_EQ(kApples207.size(), 107u);
    EXPECT_EQ(ScaleTextToSource(kApplesPair), kApplesSource + "\r\n");
}

// Both sides are compared as binary files, so the padding and the ".000" of the read-back do not
// matter, only the values.
TEST(ScaleTextToSource, Field10ComesBackUnscaled) {
    // The original divided it by 1000, so the binary file held 3, not 2500.
    EXPECT_EQ(ToBinary(ScaleTextToSource(kApplesPair)),
              ToBinary("12,0,0,9.99,0,0,0,0,0,2500,1,0,1,Apples\r\n"));
}

struct ColumnCase {
    const char* what;
    std::size_t at;
    std::string chars;  // written over the Apples 207 line at `at`
    std::string source;

    friend void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.what; }
};

class ScaleTextColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(ScaleTextColumn, IsPrinted) {
    const ColumnCase& c = GetParam();
    EXPECT_EQ(ScaleTextToSource(With(kApples207, c.at, c.chars) + "\r\n" + kApples208 + "\r\n"),
              c.source + "\r\n");
}

// The "every field" case fills columns 64 to 106, whose order differs from the source: price
// 12345678 becomes 123456.78, then come field 7, field 5, four zeros, field 10, field 3, the flags
// and fields 9, 8 and 6. The flags are hexadecimal: bit 0 is field 11, bit 1 field 12 and bit 5
// field 13, so 0021 gives 1,0,1 and 002B gives 1,1,1 with its bit 3 ignored. Field 10 is held to
// the 32-bit limits; the upper one prints as 2147483648, the single-precision number nearest to
// 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Columns, ScaleTextColumn,
    testing::Values(
        ColumnCase{"item code as its characters stand", 22, "0004200000x 1",
                   "    12,0004200000x 1, 0,   9.99, 0,  0,0,  0,  0,2500.000,1,0,1,Apples"},
        ColumnCase{"every field in source order", 64,
                   "12345678"
                   "9"
                   "87"
                   "0000"
                   "00000065432"
                   "2100"
                   "0021"
                   "123"
                   "456"
                   "789",
                   "    12,0000000000000,2100,123456.78,87,789,9,456,123,65432.000,1,0,1,Apples"},
        ColumnCase{"flags bit 1 is field 12", 94, "0002",
                   "    12,0000000000000, 0,   9.99, 0,  0,0,  0,  0,2500.000,0,1,0,Apples"},
        ColumnCase{"upper-case hex flags", 94, "002B",
                   "    12,0000000000000, 0,   9.99, 0,  0,0,  0,  0,2500.000,1,1,1,Apples"},
        ColumnCase{"field10 beyond 32 bits saturates", 79, "99999999999",
                   "    12,0000000000000, 0,   9.99, 0,  0,0,  0,  0,2147483648.000,1,0,1,Apples"},
        ColumnCase{"negative field10 beyond 32 bits saturates", 79, "-9999999999",
                   "    12,0000000000000, 0,   9.99, 0,  0,0,  0,  0,-2147483648.000,1,0,1,Apples"},
        ColumnCase{"text of 28 characters, trimmed", 35, "  Big  box and so on here   ",
                   "    12,0000000000000, 0,   9.99, 0,  0,0,  0,  0,2500.000,1,0,1,"
                   "Big  box and so on here"}),
    test::NamedByWhat());

struct PairsCase {
    const char* what;
    std::string scaleText;
    std::string source;

    friend void PrintTo(const PairsCase& c, std::ostream* os) { *os << c.what; }
};

class ScaleTextPairs : public testing::TestWithParam<PairsCase> {};

TEST_P(ScaleTextPairs, EndAsTheyShould) {
    const PairsCase& c = GetParam();
    EXPECT_EQ(ScaleTextToSource(c.scaleText), c.source);
}

const std::string kOne = kApplesSource + "\r\n";

// Where a pair follows the bad line, its absence from the result proves that reading stops there
// and does not skip ahead. A 208 line of an article has 47 characters, so substr(1) leaves 46. The
// command cases use substr(0, 47) for another reason: their 207 line is 45 characters plus CR LF,
// which is kept whole and then followed by a 208 line that differs in the number (8 for 7) or the
// operation (0008 for 0001).
INSTANTIATE_TEST_SUITE_P(
    Input, ScaleTextPairs,
    testing::Values(
        PairsCase{"two pairs", kApplesPair + kApplesPair, kOne + kOne},
        PairsCase{"LF line ends", kApples207 + "\n" + kApples208 + "\n", kOne},
        PairsCase{"a last 208 line without a line end completes its pair",
                  kApplesPair + kApples207 + "\r\n" + kApples208, kOne + kOne},
        PairsCase{"a 207 line without a 208 line writes nothing", kApplesPair + kApples207 + "\r\n",
                  kOne},
        PairsCase{"a last 207 line without a line end writes nothing", kApplesPair + kApples207,
                  kOne},
        PairsCase{"a blank line stops quietly", kApplesPair + "\r\n" + kApplesPair, kOne},
        PairsCase{"a 208 line of 46 characters stops",
                  kApplesPair + kApples207 + "\r\n" + kApples208.substr(1) + "\r\n" + kApplesPair,
                  kOne},
        PairsCase{"a type-1 line stops", kApplesPair + std::string(190, '0') + "\r\n", kOne},
        PairsCase{"a 208 line alone stops", kApples208 + "\r\n" + kApplesPair, ""},
        PairsCase{"an article's 208 line of another PLU number stops",
                  kApples207 + "\r\n" + With(kApples208, 21, "3") + "\r\n" + kApplesPair, ""},
        PairsCase{"a command's 208 line of another number stops",
                  test::ToScaleText(0, "D:7\n").substr(0, 47) + "0002080001000100000008\r\n" +
                      kApplesPair,
                  ""},
        PairsCase{"a command's 208 line of another operation stops",
                  test::ToScaleText(0, "D:0\n").substr(0, 47) + "0002080008000100000000\r\n" +
                      kApplesPair,
                  ""},
        PairsCase{"a 207 command line with its spaces cut stops",
                  "0002070008000100000000\r\n0002080008000100000000\r\n", ""},
        PairsCase{"an empty first line gives nothing", "\r\n" + kApplesPair, ""}),
    test::NamedByWhat());

struct LineKindCase {
    const char* what;
    std::string source;    // converted to type 0 and read back
    std::string readBack;  // LF for each line end

    friend void PrintTo(const LineKindCase& c, std::ostream* os) { *os << c.what; }
};

class ReadBackOfEachLineKind : public testing::TestWithParam<LineKindCase> {};

TEST_P(ReadBackOfEachLineKind, GivesItsSourceLine) {
    const LineKindCase& c = GetParam();
    std::string expected;
    // The read-back ends each line with CR LF, so every LF of the short form in the table is
    // widened before comparing.
    for (const char ch : c.readBack)
        expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(ScaleTextToSource(test::ToScaleText(0, c.source)), expected);
}

// The last two bytes lie outside ASCII and must come through both conversions unchanged.
const std::string kPassThrough = "0002600000 as it stands \xC0\xFF";

// Some kinds do not return as written, because type 0 does not hold the difference: "d:a" comes
// back as "D:A", "D:abc" and a bare "D" as "D:0". A pass-through line is filled with spaces, so
// its own trailing spaces cannot be told from the filling and are dropped. The last case mixes
// one-line and two-line kinds, which shows that each takes exactly its own lines; kApplesSource
// returns unchanged there because it is already in the printed widths.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadBackOfEachLineKind,
    testing::Values(LineKindCase{"all PLUs", "D:A\n", "D:A\n"},
                    LineKindCase{"all PLUs in lower case", "d:a\n", "D:A\n"},
                    LineKindCase{"one PLU", "D:12\n", "D:12\n"},
                    LineKindCase{"a number wider than six digits", "D:1234567\n", "D:1234567\n"},
                    LineKindCase{"a negative number", "D:-5\n", "D:-5\n"},
                    LineKindCase{"a negative number wider than six characters", "D:-1234567\n",
                                 "D:-1234567\n"},
                    LineKindCase{"the 32-bit limits", "D:2147483647\nD:-2147483648\n",
                                 "D:2147483647\nD:-2147483648\n"},
                    LineKindCase{"zero", "D:0\n", "D:0\n"},
                    LineKindCase{"letters, which type 0 writes as 0", "D:abc\n", "D:0\n"},
                    LineKindCase{"a bare D", "D\n", "D:0\n"},
                    LineKindCase{"a pass-through line without its filling", kPassThrough + "\n",
                                 kPassThrough + "\n"},
                    LineKindCase{"a pass-through line loses its own trailing spaces",
                                 kPassThrough + "   \n", kPassThrough + "\n"},
                    LineKindCase{"the keyword", "REPEAT_TRS\n", "REPEAT_TRS\n"},
                    LineKindCase{"every kind in turn",
                                 "REPEAT_TRS\nD:A\n" + kApplesSource + "\nD:-1234567\n" +
                                     kPassThrough + "\n" + kApplesSource + "\n",
                                 "REPEAT_TRS\nD:A\n" + kApplesSource + "\nD:-1234567\n" +
                                     kPassThrough + "\n" + kApplesSource + "\n"}),
    test::NamedByWhat());

}  // namespace
}  // namespace pluconv
