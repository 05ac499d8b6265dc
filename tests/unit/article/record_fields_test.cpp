/*
 * Checks the table kRecordFields, through which a record's fields are shown and compared. Record
 * builds one sample with values at or near their limits. The tests walk the table and collect
 * either the shown values or the fields that differ, so the order of the table is part of what
 * they expect. The three single-bit fields and the remaining flags all come from the one flags
 * value.
 */
#include "article/record_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace pluconv {
namespace {

PluRecordValues Record() {
    PluRecordValues r;
    r.pluno = 207;
    // Copies the thirteen digits without a terminating NUL.
    std::string_view("0000000000042").copy(r.itemCode.data(), r.itemCode.size());
    std::string text = "\xCF\xE5\xF0\xF1\xE8\xEA\xE8";  // Windows-1251
    // The seven letters are padded with spaces to the stored size; the expected text below ends
    // after the letters, so showing it must drop the padding.
    text.resize(kStoredTextSize, ' ');
    text.copy(r.text.data(), r.text.size());
    // In hundredths, this is shown as -0.05: the sign has to survive although the whole part is 0.
    r.price = -5;
    r.field3 = 65535;
    r.field5 = 255;
    // Written as a subtraction because 2147483648 does not fit in a 32-bit int, and the minus sign
    // would apply only after that.
    r.field10 = -2147483647 - 1;
    // 0x8004 sets bits 15 and 2, which belong to no single field and are expected under "other
    // flags"; field12 is left clear.
    r.flags = kFlagField11 | kFlagField13 | 0x8004;
    return r;
}

TEST(RecordFields, ShowEachFieldAsThePeopleReadingItDo) {
    const PluRecordValues r = Record();
    std::vector<std::string> shown;
    for (const RecordField& field : kRecordFields)
        shown.push_back(std::string(field.name) + "=" + ShownValue(field, r, CodePage::k1251));
    EXPECT_EQ(shown,
              (std::vector<std::string>{"pluno=207", "itemCode=0000000000042", "field3=65535",
                                        "price=-0.05", "field5=255", "field6=0", "field7=0",
                                        "field8=0", "field9=0", "field10=-2147483648", "field11=1",
                                        "field12=0", "field13=1", "other flags=0x8004",
                                        "text=\xD0\x9F\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8"
                                        "\xD0\xBA\xD0\xB8"}));
}

// The smallest int32 is wider than the largest, as it has the same ten digits and a sign:
// -2147483648 takes 11 characters. The size must equal `widest`, so a width that is too generous
// fails too.
TEST(RecordFields, NumbersAtTheirLimitsTakeTheirWidest) {
    PluRecordValues r;
    r.pluno = r.price = r.field10 = std::numeric_limits<std::int32_t>::min();
    r.field3 = r.field6 = r.field8 = r.field9 = std::numeric_limits<std::uint16_t>::max();
    r.field5 = r.field7 = std::numeric_limits<std::uint8_t>::max();
    r.flags = 0xFFFF;
    for (const RecordField& field : kRecordFields) {
        if (!field.IsNumber()) continue;
        EXPECT_EQ(ShownValue(field, r, CodePage::k1251).size(), field.widest) << field.name;
    }
}

struct DifferCase {
    std::string what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(PluRecordValues&);
    std::vector<PluField> differing;
    friend void PrintTo(const DifferCase& c, std::ostream* os) { *os << c.what; }
};

class FieldsThatDiffer : public ::testing::TestWithParam<DifferCase> {};

// Goes over the whole table, so a change that also shows up in a neighbouring field fails the
// test.
TEST_P(FieldsThatDiffer, AreTheChangedOnesAlone) {
    const DifferCase& c = GetParam();
    const PluRecordValues a = Record();
    PluRecordValues b = a;
    c.change(b);
    std::vector<PluField> differing;
    for (const RecordField& field : kRecordFields)
        if (FieldDiffers(field, a, b)) differing.push_back(field.field);
    EXPECT_EQ(differing, c.differing);
}

// XOR flips one bit of the shared flags: that of field 12 must not touch fields 11 and 13, and
// 0x0100 must land in kOtherFlags. The text's last byte is padding, yet changing it counts as a
// difference.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldsThatDiffer,
    ::testing::Values(DifferCase{"nothing", [](PluRecordValues&) {}, {}},
                      DifferCase{"the bit of field 12",
                                 [](PluRecordValues& r) { r.flags ^= kFlagField12; },
                                 {PluField::kField12}},
                      DifferCase{"a bit of no field",
                                 [](PluRecordValues& r) { r.flags ^= 0x0100; },
                                 {PluField::kOtherFlags}},
                      DifferCase{"a trailing space of the text",
                                 [](PluRecordValues& r) { r.text.back() = '.'; },
                                 {PluField::kText}},
                      DifferCase{"the last digit of the item code",
                                 [](PluRecordValues& r) { r.itemCode.back() = '3'; },
                                 {PluField::kItemCode}},
                      DifferCase{"price and field10",
                                 [](PluRecordValues& r) {
                                     // The sample has neither value at 0, so both change; they are
                                     // expected in table order, price first.
                                     r.price = 0;
                                     r.field10 = 0;
                                 },
                                 {PluField::kPrice, PluField::kField10}}),
    test::NamedByWhat{});

}  // namespace
}  // namespace pluconv
