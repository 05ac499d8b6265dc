/*
 * Turns the values of a stored PLU record into readable text and compares two records field by
 * field. The field's shape decides whether `number` or `bytes` is called; the other pointer is
 * null, so a new shape must be matched in IsNumber too.
 */
#include "article/record_fields.h"

#include "base/fixed_width.h"

namespace pluconv {
std::string ShownValue(const RecordField& field, const PluRecordValues& record, CodePage codePage) {
    switch (field.shape) {
        case FieldShape::kInteger:
        case FieldShape::kFlagBit:
            return std::to_string(field.number(record));
        case FieldShape::kHundredths:
            return Hundredths(field.number(record));
        case FieldShape::kFlagMask:
            return HexWord(static_cast<std::uint16_t>(field.number(record)));
        case FieldShape::kDigits:
            return ToUtf8(field.bytes(record), codePage);
        case FieldShape::kText:
            return StoredText(field.bytes(record), codePage);
    }
    return {};
}

bool FieldDiffers(const RecordField& field, const PluRecordValues& a, const PluRecordValues& b) {
    return field.IsNumber() ? field.number(a) != field.number(b) : field.bytes(a) != field.bytes(b);
}

std::string Hundredths(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart. For -5 the
    // magnitude is 5, which gives "-0.05".
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t cents = magnitude % 100;
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + (cents < 10 ? ".0" : ".") +
           std::to_string(cents);
}

std::string StoredText(std::string_view bytes, CodePage codePage) {
    const std::size_t end = bytes.find_last_not_of(' ');
    // Bytes that are all spaces give an empty text; leading and inner spaces stay.
    return ToUtf8(bytes.substr(0, end == std::string_view::npos ? 0 : end + 1), codePage);
}

}  // namespace pluconv
