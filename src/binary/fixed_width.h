#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "source/plu_fields.h"

// How values go into fixed-width fields, the same in binary records and in
// scale-text lines.
namespace pluconv {

// The writers of every record and line, inline, so that the fields' widths,
// known where they are called, make their fills and copies plain stores.

// The text's first bytes over a field of spaces, as many as fit.
inline void PutTextOverSpaces(std::span<char> field, std::string_view text) {
    std::memcpy(field.data(), text.data(), std::min(text.size(), field.size()));
}
// Spaces over the whole field, then the text's first bytes.
inline void PutText(std::span<char> field, std::string_view text) {
    std::memset(field.data(), ' ', field.size());
    PutTextOverSpaces(field, text);
}

// A decimal zero-padded to `width` characters, as "%0*d" prints it; longer
// when the number needs more.
struct ZeroPadded {
    char chars[48];
    std::size_t size;
    std::string_view View() const { return {chars, size}; }
};
ZeroPadded FormatZeroPadded(std::int64_t value, std::size_t width);

// The zero-padded decimal of the field's width, cut to its first characters.
void PutNumber(std::span<char> field, std::int64_t value);
// "00" to "99", for writing two digits at a time.
inline constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void PutLongNumberOverZeros(std::span<char> field, std::int64_t value);
// The same over a field of zeros, as a line template has them: only the
// significant digits are written. Inline for the small numbers most fields hold.
inline void PutNumberOverZeros(std::span<char> field, std::int64_t value) {
    if (static_cast<std::uint64_t>(value) < 100 && field.size() >= 2) {
        const auto pair = static_cast<std::size_t>(value) * 2;
        field[field.size() - 2] = kDigitPairs[pair];
        field[field.size() - 1] = kDigitPairs[pair + 1];
    } else {
        PutLongNumberOverZeros(field, value);
    }
}
// The same for a number given by its decimal digits, no more than fit.
inline void PutDigits(std::span<char> field, std::string_view digits) {
    if (digits.size() == field.size()) {  // the common item code of all 13 digits
        std::memcpy(field.data(), digits.data(), field.size());
        return;
    }
    const std::size_t zeros = field.size() - digits.size();
    std::memset(field.data(), '0', zeros);
    std::memcpy(field.data() + zeros, digits.data(), digits.size());
}
// The item code of an article: from its digits where the scan kept them.
inline void PutItemCode(std::span<char> field, const PluFields& fields) {
    if (!fields.itemCodeDigits.empty() && fields.itemCodeDigits.size() <= field.size())
        PutDigits(field, fields.itemCodeDigits);
    else
        PutNumber(field, fields.itemCode);
}

// Four lower-case hexadecimal digits, as "%04x" prints a 16-bit word.
void PutHex4(std::span<char> field, std::uint16_t value);

// A scaled decimal as stored: truncation toward zero of
// (double(value) * scale + 0.5), saturated to 32 bits.
inline std::int32_t RoundScaled(float value, int scale) {
    const double scaled = static_cast<double>(value) * scale + 0.5;
    // Compared before the cast, which is undefined outside the range; NaN fails both.
    if (scaled > -2147483649.0 && scaled < 2147483648.0) return static_cast<std::int32_t>(scaled);
    if (scaled >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (scaled <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
    return 0;
}

// A non-negative float that RoundScaled turns into `stored`: the one
// nearest to stored / scale when it does, as it usually prints shortest,
// else the least that does. None for negative values, and for values that
// fall between what two neighbouring floats give.
std::optional<float> UnroundScaled(std::int32_t stored, int scale);

}  // namespace pluconv
