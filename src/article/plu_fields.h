#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/scan_format.h"

namespace pluconv {

// An article's fields in line order: the thirteen numbers, the flag bits
// that no field sets (a stored record's only) and the text.
enum class PluField {
    kPluno,
    kItemCode,
    kField3,
    kPrice,
    kField5,
    kField6,
    kField7,
    kField8,
    kField9,
    kField10,
    kField11,
    kField12,
    kField13,
    kOtherFlags,
    kText,
};

constexpr std::size_t FieldIndex(PluField field) {
    return static_cast<std::size_t>(field);
}

// The numeric fields come first, so these index both the record's fields
// and the numbers of a line.
constexpr std::size_t kNumericFieldCount = FieldIndex(PluField::kField13) + 1;
constexpr std::size_t kRecordFieldCount = FieldIndex(PluField::kText) + 1;
constexpr std::size_t kItemCodeField = FieldIndex(PluField::kItemCode);
constexpr std::size_t kPriceField = FieldIndex(PluField::kPrice);
constexpr std::size_t kField10Field = FieldIndex(PluField::kField10);

// The fourteen values of one PLU source line.
struct PluFields {
    std::int32_t pluno = 0;
    std::int64_t itemCode = 0;
    std::int32_t field3 = 0;
    float price = 0;
    std::int32_t field5 = 0;
    std::int32_t field6 = 0;
    std::int32_t field7 = 0;
    std::int32_t field8 = 0;
    std::int32_t field9 = 0;
    float field10 = 0;
    std::int32_t field11 = 0;
    std::int32_t field12 = 0;
    std::int32_t field13 = 0;
    std::string_view text;  // a view into the line it was scanned from
    // The item code's digits as the line has them, when they are no more
    // than its 13 columns: written as they stand, they are its zero-padded
    // decimal. Empty when only the value is known.
    std::string_view itemCodeDigits;

    // The numeric fields in line order, for the format scans.
    std::array<ScanSlot, kNumericFieldCount> ScanSlots() {
        return {&pluno,  &itemCode, &field3,  &price,   &field5,  &field6, &field7,
                &field8, &field9,   &field10, &field11, &field12, &field13};
    }
};

// The numeric fields' names in line order, as messages and the README name them.
constexpr std::array<std::string_view, kNumericFieldCount> kNumericFieldNames = {
    "pluno",  "itemCode", "field3",  "price",   "field5",  "field6", "field7",
    "field8", "field9",   "field10", "field11", "field12", "field13"};

// The bits of `flags` that fields 11, 12 and 13 set.
constexpr std::uint16_t kFlagField11 = 1 << 0;
constexpr std::uint16_t kFlagField12 = 1 << 1;
constexpr std::uint16_t kFlagField13 = 1 << 5;

// Only the low bit of each field counts.
constexpr std::uint16_t PluFlags(const PluFields& f) {
    return static_cast<std::uint16_t>((f.field11 & 1 ? kFlagField11 : 0) |
                                      (f.field12 & 1 ? kFlagField12 : 0) |
                                      (f.field13 & 1 ? kFlagField13 : 0));
}

}  // namespace pluconv
