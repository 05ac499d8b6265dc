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

const std::string kPears = test::kPearsLine;
const std::string kPears207 =
    "0002070000000100"
    "000007"
    "0000000000123"
    "Pears" +
    std::string(68, ' ') +
    "0"
    "00000125"
    "00000000"
    "1" +
    std::string(45, '0') +
    "0045"
    "03"
    "0023"
    "000000000";
const std::string kPears208 =
    "0002080000000100"
    "000007" +
    std::string(20, '0') + "012" + std::string(23, '0') +
    "006"
    "005"
    "00000000250" +
    std::string(48, '0');

TEST(Type1ScaleText, PearsGiveTheirTwoRecordLines) {
    ASSERT_EQ(kPears207.size(), 190u);
    ASSERT_EQ(kPears208.size(), 133u);
    EXPECT_EQ(ToScaleText(1, kPears + "\r\n"), kPears207 + "\r\n" + kPears208 + "\r\n");
}

TEST(Type1ScaleText, TextOf80BytesKeepsItsFirst73) {
    const std::string text(80, 'T');
    const std::vector<std::string> lines =
        CrLfLines(ToScaleText(1, "1,2,3,4,5,6,7,8,9,10,11,12,13," + text + "\n"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(35, 74), std::string(73, 'T') + "0");
}

// What the plain scan reads from a line, shown as the line that gives the
// same scale text when every field scans.
struct ScanCase {
    const char* what;
    std::string line;
    std::string readAs;

    friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.what; }
};

class Type1Scan : public testing::TestWithParam<ScanCase> {};

TEST_P(Type1Scan, ReadsTheLineAs) {
    const ScanCase& c = GetParam();
    EXPECT_EQ(ToScaleText(1, c.line + "\r\n"), ToScaleText(1, c.readAs + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Type1Scan,
    testing::Values(
        ScanCase{"spaces before numbers are skipped",
                 "7, 123, 45, 1.25, 3, 12, 1, 5, 6, 250, 1, 1, 1,Pears", kPears},
        ScanCase{"field 6 may have white space before its comma",
                 "7,123,45,1.25,3,12 \t,1,5,6,250,1,1,1,Pears", kPears},
        ScanCase{"a space before a comma stops the scan",
                 "7 ,123,45,1.25,3,12,1,5,6,250,1,1,1,Pears", "7,0,0,0,0,0,0,0,0,0,0,0,0,Pears"},
        ScanCase{"a space before field 3's comma stops it too",
                 "7,123,45 ,1.25,3,12,1,5,6,250,1,1,1,Pears", "7,123,45,0,0,0,0,0,0,0,0,0,0,Pears"},
        ScanCase{"spaces inside a number are not dropped", "1 2,123,45,1.25,3,12,1,5,6,250,1,1,1,x",
                 "1,0,0,0,0,0,0,0,0,0,0,0,0,x"},
        ScanCase{"an empty field stops the scan", "5,,45,1.25,3,12,1,5,6,250,1,1,1,Pears",
                 "5,0,0,0,0,0,0,0,0,0,0,0,0,Pears"},
        ScanCase{"the 14th comma ends the text", kPears + ", and more,", kPears},
        ScanCase{"the text is trimmed", "7,123,45,1.25,3,12,1,5,6,250,1,1,1, \tPears  ", kPears}),
    test::NamedByWhat());

TEST(Type1ScaleText, EveryArticleStartsFromZeros) {
    // The empty second field stops the scan of the second line; the original
    // carried the Pears values into it.
    EXPECT_EQ(ToScaleText(1, kPears + "\r\n8,,45,1.25,3,12,1,5,6,250,1,1,1,Plums\r\n"),
              ToScaleText(1, kPears + "\r\n8,0,0,0,0,0,0,0,0,0,0,0,0,Plums\r\n"));
}

TEST(Type1ScaleText, OnlyLinesOfThirteenCommasAreArticles) {
    // No line kinds but PLU lines: commands, the keyword, blank lines and
    // lines of twelve commas write nothing; an empty line ends the input.
    const std::string source =
        "D:25\r\nd:a\r\nREPEAT_TRS\r\n   \r\n0002600000abc\r\n"
        "1,2,3,4,5,6,7,8,9,10,11,12,x\r\n" +
        kPears + "\r\n\r\n" + kPears + "\r\n";
    EXPECT_EQ(ToScaleText(1, source), kPears207 + "\r\n" + kPears208 + "\r\n");
}

}  // namespace
}  // namespace pluconv
