/*
 * Checks how one PLU line is split into thirteen numbers and a text, and where that text lies in
 * the line. The table test fills a PluFields with marker values, scans a line into it and compares
 * the fields as doubles, so a field that the scan left alone still shows its marker. Two outcomes
 * are kept apart: a line with fewer than thirteen commas is rejected and changes nothing, while a
 * bad character in a number only stops the numbers, and the text is still read. The last tests
 * check the text's position: it is a view into the scanned line, bounded by the thirteenth comma
 * and by a fourteenth or the end of the line.
 */
#include "source/scan_plu_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace pluconv {
namespace {

constexpr double kPrior = 9;  // every field starts here, so a stopped scan shows
// A double holds this value exactly, so the saturated pluno can be compared without rounding.
constexpr double kMax32 = std::numeric_limits<std::int32_t>::max();

// The thirteen numeric fields in line order, as doubles for one table.
using Numbers = std::array<double, kNumericFieldCount>;

// The order must be that of the line, since the test reports index i as field i + 1 and the
// expected lists are written in that order. The largest 64-bit item code rounds to 2^63 as a
// double, and the expected literal rounds the same way.
Numbers NumbersOf(const PluFields& f) {
    return {double(f.pluno),  double(f.itemCode), double(f.field3),  double(f.price),
            double(f.field5), double(f.field6),   double(f.field7),  double(f.field8),
            double(f.field9), double(f.field10),  double(f.field11), double(f.field12),
            double(f.field13)};
}

// Sets the thirteen numbers to the value of kPrior and gives the text a marker as well. Both must
// differ from what a scan would store, or a rejected line could not be told from one that was
// read. The 9s here and kPrior have to be changed together.
PluFields PriorFields() {
    PluFields f;
    f.pluno = f.field3 = f.field5 = f.field6 = f.field7 = f.field8 = f.field9 = 9;
    f.field11 = f.field12 = f.field13 = 9;
    f.itemCode = 9;
    f.price = f.field10 = 9;
    f.text = "prior";
    return f;
}

// Numbers from a start, then kPrior for every field the scan did not reach.
Numbers Then(std::initializer_list<double> scanned) {
    // The array starts uninitialised, so the fill must come before the copy. The copy does not
    // check its length, so a list may hold at most thirteen values. Then({12, 0}) gives 12, 0 and
    // eleven 9s.
    Numbers n;
    n.fill(kPrior);
    std::copy(scanned.begin(), scanned.end(), n.begin());
    return n;
}

// For a rejected line the expected numbers are Then({}) and the text is "prior", which says that
// the fields stay as they were.
struct LineCase {
    const char* name;
    std::string line;
    bool accepted;
    Numbers numbers;
    std::string text;
};

class ScanPluLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScanPluLineTable, Reads) {
    const LineCase& c = GetParam();
    PluFields fields = PriorFields();
    // The fields are compared after a rejection too, as the result alone would not show a scan
    // that wrote some fields before it gave up.
    EXPECT_EQ(ScanPluLine(c.line, fields), c.accepted);
    const Numbers got = NumbersOf(fields);
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_DOUBLE_EQ(got[i], c.numbers[i]) << "field " << i + 1;
    EXPECT_EQ(std::string(fields.text), c.text);
}

// The field where a scan stops keeps what was read so far, and the fields after it keep their
// marker: "12,5,-3,1.5" gives 12, 5, 0 and then 9s, while "12.5" as pluno gives 12. Prices are
// expected as double(9.99f), because the field is a float and 9.99 as a double is another number.
// An overflow saturates and does not stop the scan.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScanPluLineTable,
    ::testing::Values(
        LineCase{"Plain", "12,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples", true,
                 Then({12, 42, 0, double(9.99f), 0, 0, 0, 0, 0, 0, 0, 0, 0}), "Apples"},
        LineCase{"AllFilled", "7,123,45,1.25,3,12,1,5,6,250,1,1,1,Pears", true,
                 Then({7, 123, 45, 1.25, 3, 12, 1, 5, 6, 250, 1, 1, 1}), "Pears"},
        LineCase{"EmptyFieldsReadZero", "12,,,,,,,,,,,,,Apples", true,
                 Then({12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "Apples"},
        LineCase{"SpacesInsideFieldsDropped", " 1 2 , 4 2 ,0, 9 .9 9,,,,,,,,, 1 ,Apples", true,
                 Then({12, 42, 0, double(9.99f), 0, 0, 0, 0, 0, 0, 0, 0, 1}), "Apples"},
        LineCase{"MinusStopsTheScan", "12,5,-3,1.5,0,0,0,0,0,0,0,0,0,X", true, Then({12, 5, 0}),
                 "X"},
        LineCase{"PlusStopsTheScan", "12,+5,3,1.5,0,0,0,0,0,0,0,0,0,X", true, Then({12, 0}), "X"},
        LineCase{"TabIsNoSpace", "1,\t2,3,4,5,6,7,8,9,10,11,12,13,X", true, Then({1, 0}), "X"},
        LineCase{"PointInIntegerField", "12.5,1,2,3,4,5,6,7,8,9,10,11,12,X", true, Then({12}), "X"},
        LineCase{"LetterInField", "1,2,3,4.5,a,6,7,8,9,10,11,12,13,X", true,
                 Then({1, 2, 3, 4.5, 0}), "X"},
        LineCase{"Exponent", "1,2,3,1e2,5,6,7,8,9,2.5E1,11,12,13,X", true,
                 Then({1, 2, 3, 100, 5, 6, 7, 8, 9, 25, 11, 12, 13}), "X"},
        LineCase{"BareExponentEndsTheNumber", "1,2,3,1e,5,6,7,8,9,10,11,12,13,X", true,
                 Then({1, 2, 3, 1}), "X"},
        LineCase{"OverflowSaturates",
                 "99999999999,99999999999999999999,3,4,5,6,7,8,9,10,11,12,13,X", true,
                 Then({kMax32, 9223372036854775807.0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), "X"},
        LineCase{"TwelveCommasRejected", "12,42,0,9.99,0,0,0,0,0,0,0,0,Apples", false, Then({}),
                 "prior"},
        LineCase{"NoCommaRejected", "just words", false, Then({}), "prior"},
        LineCase{"TextTrimmedInnerSpacesKept", "1,2,3,4,5,6,7,8,9,10,11,12,13,  Big  box  ,more",
                 true, Then({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), "Big  box"},
        LineCase{"FourteenthCommaEndsText", "1,2,3,4,5,6,7,8,9,10,11,12,13,T,ext,x", true,
                 Then({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), "T"},
        LineCase{"EmptyText", "1,2,3,4,5,6,7,8,9,10,11,12,13,", true,
                 Then({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), ""},
        LineCase{"TextTrimmedOfAllWhiteSpace", "1,2,3,4,5,6,7,8,9,10,11,12,13,\t\v\f Pears \r",
                 true, Then({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), "Pears"},
        LineCase{"TextBytesCarriedThrough",
                 "1,2,3,4,5,6,7,8,9,10,11,12,13, \xc3\xf0\xf3\xf8\xe8 \x82\xa0 ", true,
                 Then({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
                 "\xc3\xf0\xf3\xf8\xe8 \x82\xa0"},
        LineCase{"SpacesAfterThirteenthCommaStayInText", "1,2,3,4,5,6,7,8,9,10,11,12,1 3,a b", true,
                 Then({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), "a b"}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

TEST(ScanPluLine, TextIsAViewIntoTheLine) {
    const std::string line = "1,2,3,4,5,6,7,8,9,10,11,12,13, Apples ";
    PluFields fields;
    ASSERT_TRUE(ScanPluLine(line, fields));
    // Comparing addresses, not characters, proves that no copy is made. A caller must therefore
    // keep the line alive for as long as it uses fields.text. The leading space is already
    // skipped, since the view starts at the A.
    EXPECT_EQ(fields.text.data(), line.data() + line.find('A'));
}

// Twelve commas give no text field. After thirteen commas the text begins at offset 13, and its
// end is one past its last byte: 16 for "abc", which is the length of the line, and 15 for "ab",
// which is where the fourteenth comma stands.
TEST(LocateTextField, FindsThirteenthAndFourteenthComma) {
    EXPECT_FALSE(LocateTextField(",,,,,,,,,,,,").has_value());
    const auto open = LocateTextField(",,,,,,,,,,,,,abc");
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->begin, 13u);
    EXPECT_EQ(open->end, 16u);
    const auto closed = LocateTextField(",,,,,,,,,,,,,ab,c,d");
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->end, 15u);
}

}  // namespace
}  // namespace pluconv
