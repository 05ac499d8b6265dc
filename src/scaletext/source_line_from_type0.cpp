#include "scaletext/source_line_from_type0.h"

#include <algorithm>
#include <cstdint>

#include "article/plu_fields.h"
#include "base/code_pages.h"
#include "base/digits.h"
#include "base/printf_columns.h"
#include "base/scan_format.h"
#include "base/white_space.h"
#include "scaletext/scale_text_layout.h"

namespace pluconv {
namespace {

// The leading hexadecimal number of a field, white space skipped; 0 without one.
std::uint32_t LeadingHex(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// A column of the 207 line as atoi reads it, saturated to 32 bits. A column
// of digits only, as the writer leaves them, needs no more than a sum.
std::int32_t ColumnNumber(std::string_view column) {
    constexpr std::size_t kSumDigits = 18;  // no overflow in 64 bits
    if (column.size() > kSumDigits) return LeadingInteger(column);
    std::uint64_t value = 0;
    for (const char c : column) {
        const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
        if (digit > 9) return LeadingInteger(column);
        value = value * 10 + digit;
    }
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, 0x7FFFFFFF));
}

// A text column trimmed; most end in a run of the template's spaces,
// dropped eight, four, two and one at a time first.
std::string_view TrimmedText(std::string_view text) {
    constexpr std::string_view kSpaces = "        ";
    while (text.ends_with(kSpaces)) text.remove_suffix(kSpaces.size());
    for (const std::size_t run : {4, 2, 1}) {
        if (text.ends_with(kSpaces.substr(0, run))) text.remove_suffix(run);
    }
    return TrimWhiteSpace(text);
}

// The column of a 207 line at kField, of four digits or more read as words
// of digits where it holds only digits.
template <LineField kField>
std::int32_t NumberColumn(std::string_view line) {
    const std::string_view column(line.data() + kField.at, kField.width);
    if constexpr (kField.width >= 4 && kField.width <= 16 && kField.at + kField.width >= 8) {
        std::uint64_t value = 0;
        if (ReadDigitsBefore(column.data() + column.size(), column.size(), value))
            return static_cast<std::int32_t>(std::min<std::uint64_t>(value, 0x7FFFFFFF));
    }
    return ColumnNumber(column);
}

int Bit(std::uint32_t flags, std::uint16_t bit) {
    return (flags & bit) != 0 ? 1 : 0;
}

}  // namespace

std::string_view SourceLineFromType0(std::string_view line, std::string& buffer,
                                     SourceEncoding encoding) {
    using namespace type0;
    // Bytes copied as they stand, in the encoding of the source written:
    // UTF-8 takes up to three bytes for a Windows-1251 one.
    constexpr std::size_t kCopiedRoom = 3 * (kItemCode.width + kText.width);
    // Eleven integers, two fixed-point numbers, the copied bytes and a comma
    // after each number.
    constexpr std::size_t kRoom =
        11 * kIntegerRoom + 2 * kFixedRoom + kCopiedRoom + kNumericFieldCount;
    static_assert(kIntegerRoom >= kPluno.width && kFixedRoom >= 8);
    if (buffer.size() < kRoom) buffer.resize(kRoom);

    if (line.size() != kPluLine207.size()) return {};
    // Columns of a line of the one length, so their views need no checks.
    const auto column = [line](LineField f) {
        return std::string_view(line.data() + f.at, f.width);
    };
    const auto copied = [encoding](char* at, std::string_view bytes, std::size_t width) {
        if (encoding == SourceEncoding::kUtf8)
            return PutRightAligned(at, Cp1251ToUtf8(bytes), width);
        return PutRightAligned(at, bytes, width);
    };
    const std::uint32_t flags = LeadingHex(column(kFlags));

    char* const begin = buffer.data();
    char* at = PutInteger(begin, NumberColumn<kPluno>(line), 6);
    *at++ = ',';
    at = copied(at, column(kItemCode), 13);
    *at++ = ',';
    at = PutInteger(at, NumberColumn<kField3>(line), 2);
    *at++ = ',';
    at = PutHundredths(at, NumberColumn<kPrice>(line), 7);
    *at++ = ',';
    at = PutInteger(at, NumberColumn<kField5>(line), 2);
    *at++ = ',';
    at = PutInteger(at, NumberColumn<kField6>(line), 3);
    *at++ = ',';
    at = PutInteger(at, NumberColumn<kField7>(line));
    *at++ = ',';
    at = PutInteger(at, NumberColumn<kField8>(line), 3);
    *at++ = ',';
    at = PutInteger(at, NumberColumn<kField9>(line), 3);
    *at++ = ',';
    // Written unscaled, so read unscaled: the round trip keeps the value.
    at = PutWholeFixed(at, NumberColumn<kField10>(line), 8, 3);
    for (const std::uint16_t bit : {kFlagField11, kFlagField12, kFlagField13}) {
        *at++ = ',';
        *at++ = static_cast<char>('0' + Bit(flags, bit));
    }
    *at++ = ',';
    at = copied(at, TrimmedText(column(kText)), 0);
    return {begin, static_cast<std::size_t>(at - begin)};
}

}  // namespace pluconv
