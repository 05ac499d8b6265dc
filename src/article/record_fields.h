#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "article/plu_fields.h"
#include "base/code_pages.h"

namespace pluconv {

constexpr std::size_t kStoredItemCodeSize = 13;  // ASCII digits
constexpr std::size_t kStoredTextSize = 28;      // filled with spaces

// A PLU record's values as a scale stores them, kept past any reader's call.
struct PluRecordValues {
    std::uint64_t offset = 0;
    std::int32_t pluno = 0;
    std::array<char, kStoredItemCodeSize> itemCode{};
    std::array<char, kStoredTextSize> text{};  // the filling spaces included
    std::int32_t price = 0;                    // hundredths
    std::uint8_t field7 = 0;
    std::uint8_t field5 = 0;
    std::int32_t field10 = 0;
    std::uint16_t field3 = 0;
    std::uint16_t flags = 0;
    std::uint16_t field9 = 0;
    std::uint16_t field8 = 0;
    std::uint16_t field6 = 0;

    std::string_view ItemCode() const { return {itemCode.data(), itemCode.size()}; }
    std::string_view Text() const { return {text.data(), text.size()}; }
};

// How a field's value reads as text.
enum class FieldShape {
    kInteger,     // a decimal integer
    kHundredths,  // a decimal of two places: 8990 is 89.90
    kFlagBit,     // 0 or 1
    kFlagMask,    // the flag bits that no field sets, as 0x0000
    kDigits,      // the stored bytes
    kText,        // the stored bytes without the spaces that fill them
};

// One field of a stored PLU record: its names, how to read it and how to
// show it.
struct RecordField {
    PluField field;
    std::string_view name;     // as the README and the diff name it: "itemCode", "other flags"
    std::string_view key;      // in structured output: "itemCode", "otherFlags"
    std::string_view heading;  // a table column's: "item code"
    FieldShape shape;
    std::size_t widest;  // characters its shown value takes at most
    // The value of a numeric shape; of kDigits and kText, the stored bytes.
    std::int64_t (*number)(const PluRecordValues&);
    std::string_view (*bytes)(const PluRecordValues&);

    // By shape, not by `bytes`: comparing a function pointer is not a
    // constant expression under the sanitizers.
    constexpr bool IsNumber() const {
        return shape != FieldShape::kDigits && shape != FieldShape::kText;
    }
};

namespace record_field_detail {

template <typename Number>
constexpr std::size_t kWidthOf = std::numeric_limits<Number>::digits10 + 1 +
                                 (std::numeric_limits<Number>::is_signed ? 1 : 0);

constexpr std::uint16_t kKnownFlags = kFlagField11 | kFlagField12 | kFlagField13;

constexpr RecordField Number(PluField field, std::string_view heading, FieldShape shape,
                             std::size_t widest, std::int64_t (*number)(const PluRecordValues&)) {
    const std::string_view name = kNumericFieldNames[FieldIndex(field)];
    return {field, name, name, heading, shape, widest, number, nullptr};
}

constexpr RecordField Bytes(PluField field, std::string_view name, std::string_view heading,
                            FieldShape shape, std::size_t widest,
                            std::string_view (*bytes)(const PluRecordValues&)) {
    return {field, name, name, heading, shape, widest, nullptr, bytes};
}

}  // namespace record_field_detail

// Every field of a stored PLU record, in PluField order.
inline constexpr std::array<RecordField, kRecordFieldCount> kRecordFields = [] {
    using namespace record_field_detail;
    using F = PluField;
    using S = FieldShape;
    using V = const PluRecordValues&;
    return std::array<RecordField, kRecordFieldCount>{
        Number(F::kPluno, "PLU", S::kInteger, kWidthOf<std::int32_t>,
               [](V r) -> std::int64_t { return r.pluno; }),
        Bytes(F::kItemCode, kNumericFieldNames[kItemCodeField], "item code", S::kDigits,
              kStoredItemCodeSize, [](V r) { return r.ItemCode(); }),
        Number(F::kField3, "field3", S::kInteger, kWidthOf<std::uint16_t>,
               [](V r) -> std::int64_t { return r.field3; }),
        Number(F::kPrice, "price", S::kHundredths, kWidthOf<std::int32_t> + 1,
               [](V r) -> std::int64_t { return r.price; }),
        Number(F::kField5, "field5", S::kInteger, kWidthOf<std::uint8_t>,
               [](V r) -> std::int64_t { return r.field5; }),
        Number(F::kField6, "field6", S::kInteger, kWidthOf<std::uint16_t>,
               [](V r) -> std::int64_t { return r.field6; }),
        Number(F::kField7, "field7", S::kInteger, kWidthOf<std::uint8_t>,
               [](V r) -> std::int64_t { return r.field7; }),
        Number(F::kField8, "field8", S::kInteger, kWidthOf<std::uint16_t>,
               [](V r) -> std::int64_t { return r.field8; }),
        Number(F::kField9, "field9", S::kInteger, kWidthOf<std::uint16_t>,
               [](V r) -> std::int64_t { return r.field9; }),
        Number(F::kField10, "field10", S::kInteger, kWidthOf<std::int32_t>,
               [](V r) -> std::int64_t { return r.field10; }),
        Number(F::kField11, "field11", S::kFlagBit, 1,
               [](V r) -> std::int64_t { return (r.flags & kFlagField11) != 0 ? 1 : 0; }),
        Number(F::kField12, "field12", S::kFlagBit, 1,
               [](V r) -> std::int64_t { return (r.flags & kFlagField12) != 0 ? 1 : 0; }),
        Number(F::kField13, "field13", S::kFlagBit, 1,
               [](V r) -> std::int64_t { return (r.flags & kFlagField13) != 0 ? 1 : 0; }),
        RecordField{F::kOtherFlags, "other flags", "otherFlags", "other flags", S::kFlagMask,
                    std::string_view("0x0000").size(),
                    [](V r) -> std::int64_t { return r.flags & ~kKnownFlags; }, nullptr},
        Bytes(F::kText, "text", "text", S::kText, kStoredTextSize, [](V r) { return r.Text(); }),
    };
}();

constexpr const RecordField& FieldOf(PluField field) {
    return kRecordFields[FieldIndex(field)];
}

// The fields of a dumped record, in the order the dump's table, CSV and
// JSON show them; the bits of `flags` that no field sets come as a warning
// instead.
inline constexpr std::array<PluField, kRecordFieldCount - 1> kDumpedFields = {
    PluField::kPluno,   PluField::kItemCode, PluField::kText,    PluField::kPrice,
    PluField::kField3,  PluField::kField5,   PluField::kField6,  PluField::kField7,
    PluField::kField8,  PluField::kField9,   PluField::kField10, PluField::kField11,
    PluField::kField12, PluField::kField13};

// A field's value as a person reads it, its bytes as UTF-8 from `codePage`.
std::string ShownValue(const RecordField& field, const PluRecordValues& record, CodePage codePage);
bool FieldDiffers(const RecordField& field, const PluRecordValues& a, const PluRecordValues& b);

// Hundredths as a decimal with two places: 8990 is "89.90".
std::string Hundredths(std::int64_t hundredths);
// A text field as UTF-8, without the spaces that fill it.
std::string StoredText(std::string_view bytes, CodePage codePage);

}  // namespace pluconv
