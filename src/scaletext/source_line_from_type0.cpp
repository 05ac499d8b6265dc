#include "scaletext/source_line_from_type0.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

// "%*d", in at least kWidth characters, of the kDigits (one to eight)
// characters before `end`, when they are all decimal digits: printed from
// the characters themselves, whose leading zeros but the last digit are
// the spaces of the width, or are dropped past it. Writes eight bytes at
// `at`, the eight before `end` must be readable; gives the end of what it
// printed, or nullptr for a character of another kind or a host that is
// not little-endian.
template <std::size_t kDigits, std::size_t kWidth>
char* PutDigitsAsPrinted(char* at, const char* end) {
    static_assert(kDigits >= 1 && kDigits <= 8 && kWidth <= kDigits);
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kKept =
        kDigits == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * kDigits)) - 1;
    std::uint64_t word;
    std::memcpy(&word, end - 8, sizeof word);
    // The first digit in the lowest byte.
    word >>= 8 * (8 - kDigits);
    const std::uint64_t values = (word ^ (kOnes * '0')) & kKept;
    if (NotDigitBytes(values) != 0) return nullptr;
    const auto zeros =
        std::min<std::size_t>(static_cast<std::size_t>(std::countr_zero(values)) / 8, kDigits - 1);
    const std::size_t printed = std::max(kDigits - zeros, kWidth);
    const std::uint64_t spaces = (std::uint64_t{1} << (8 * zeros)) - 1;
    word = ((word & ~spaces) | (kOnes * ' ' & spaces)) >> (8 * (kDigits - printed));
    std::memcpy(at, &word, sizeof word);
    return at + printed;
}

// "%*d" of a column of digits, printed from its characters, else of its
// value as atoi reads it.
template <LineField kField, std::size_t kWidth>
char* PutNumberColumn(char* at, std::string_view line) {
    static_assert(kField.at + kField.width >= 8, "eight bytes before its end are read");
    if (char* const end =
            PutDigitsAsPrinted<kField.width, kWidth>(at, line.data() + kField.at + kField.width))
        return end;
    return PutInteger(at, NumberColumn<kField>(line), kWidth);
}

// "%7.2f" of the price's hundredths: the whole part printed from the
// column's characters where it holds digits that a float keeps exactly.
char* PutPriceColumn(char* at, std::string_view line) {
    using type0::kPrice;
    static_assert(kPrice.width == 8);
    const char* const end = line.data() + kPrice.at + kPrice.width;
    std::uint64_t value = 0;
    if (ReadDigitsBefore(end, kPrice.width, value) && value < kExactHundredths) {
        if (char* const point = PutDigitsAsPrinted<6, 4>(at, end - 2)) {
            point[0] = '.';
            point[1] = end[-2];
            point[2] = end[-1];
            return point + 3;
        }
    }
    return PutHundredths(at, NumberColumn<kPrice>(line), 7);
}

// "%8.3f" of field10 unscaled: printed from the column's characters where
// it holds digits that a float keeps exactly, eight of them at most.
char* PutField10Column(char* at, std::string_view line) {
    using type0::kField10;
    static_assert(kField10.width == 11 && kExactWhole <= 100000000);
    const char* const end = line.data() + kField10.at + kField10.width;
    std::uint64_t value = 0;
    if (ReadDigitsBefore(end, kField10.width, value) && value < kExactWhole) {
        if (char* const point = PutDigitsAsPrinted<8, 4>(at, end)) {
            std::memcpy(point, ".000", 4);
            return point + 4;
        }
    }
    return PutWholeFixed(at, NumberColumn<kField10>(line), 8, 3);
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
    char* at = PutNumberColumn<kPluno, 6>(begin, line);
    *at++ = ',';
    at = copied(at, column(kItemCode), 13);
    *at++ = ',';
    at = PutNumberColumn<kField3, 2>(at, line);
    *at++ = ',';
    at = PutPriceColumn(at, line);
    *at++ = ',';
    at = PutNumberColumn<kField5, 2>(at, line);
    *at++ = ',';
    at = PutNumberColumn<kField6, 3>(at, line);
    *at++ = ',';
    at = PutNumberColumn<kField7, 0>(at, line);
    *at++ = ',';
    at = PutNumberColumn<kField8, 3>(at, line);
    *at++ = ',';
    at = PutNumberColumn<kField9, 3>(at, line);
    *at++ = ',';
    // Written unscaled, so read unscaled: the round trip keeps the value.
    at = PutField10Column(at, line);
    for (const std::uint16_t bit : {kFlagField11, kFlagField12, kFlagField13}) {
        *at++ = ',';
        *at++ = static_cast<char>('0' + Bit(flags, bit));
    }
    *at++ = ',';
    const std::string_view text = TrimmedText(column(kText));
    if (encoding == SourceEncoding::kUtf8) {
        at = PutRightAligned(at, Cp1251ToUtf8(text), 0);
    } else {
        // The column's width from where the trimmed text starts, a copy of
        // one size rather than a call: the line runs on past the column.
        static_assert(kText.at + 2 * kText.width <= kPluLine207.size());
        std::memcpy(at, text.data(), kText.width);
        at += text.size();
    }
    return {begin, static_cast<std::size_t>(at - begin)};
}

}  // namespace pluconv
