#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "base/digits.h"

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

// "00" to "99", for writing two digits at a time.
inline constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// How many decimal digits `value` has: log10 from log2 (1233 / 4096 is
// just above log10 of 2), which is one too many just below a power of ten,
// then one comparison against that power corrects it. `value | 1` counts 0
// as 1 and no other value differently: a power of ten less one is odd.
template <typename Unsigned>
constexpr std::size_t DigitCount(Unsigned value) {
    const Unsigned odd = value | 1;
    const auto guess = static_cast<std::size_t>((std::bit_width(odd) * 1233) >> 12);
    return guess + 1 - (odd < kPowersOfTen[guess] ? 1 : 0);
}

// The decimal digits of `value`, written backwards to end at `end`, two at
// a time.
template <typename Unsigned>
void DigitsBefore(char* end, Unsigned value) {
    while (value >= 100) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        end -= 2;
        end[0] = kDigitPairs[pair];
        end[1] = kDigitPairs[pair + 1];
    }
    if (value >= 10) {
        const auto pair = static_cast<std::size_t>(value) * 2;
        end[-2] = kDigitPairs[pair];
        end[-1] = kDigitPairs[pair + 1];
    } else {
        end[-1] = static_cast<char>('0' + value);
    }
}

// The eight zero-padded digits of a value below 10^8 as one word, the
// first digit in its lowest byte on a little-endian host: each half of
// four digits split into two pairs and each pair into two digits, in all
// lanes at once, dividing by multiplying (exact over these ranges).
constexpr std::uint64_t EightDigitChars(std::uint32_t value) {
    const std::uint64_t high = value / 10000;
    const std::uint64_t halves = high | (value - high * 10000) << 32;
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007F;
    const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;
    return (tens | (pairs - tens * 10) << 8) | 0x3030303030303030;
}
static_assert(EightDigitChars(12345678) == 0x3837363534333231);

// A number below 10^8 that fits a field of a width known where it is
// written: one word of digits stored, with no call. False for any other.
template <bool kFill, std::size_t kWidth>
inline bool PutShortNumber(std::span<char, kWidth> field, std::int64_t value) {
    constexpr std::size_t kDigits = kWidth < 8 ? kWidth : 8;
    if constexpr (std::endian::native == std::endian::little) {
        if (value < 0 || static_cast<std::uint64_t>(value) >= kPowersOfTen[kDigits]) return false;
        if constexpr (!kFill) {
            // Most fields hold a number below 100: over zeros, its last two digits.
            if (value < 100) {
                const auto pair = static_cast<std::size_t>(value) * 2;
                if constexpr (kWidth >= 2) field[kWidth - 2] = kDigitPairs[pair];
                field[kWidth - 1] = kDigitPairs[pair + 1];
                return true;
            }
        }
        const std::uint64_t word = EightDigitChars(static_cast<std::uint32_t>(value));
        if constexpr (kWidth >= 8) {
            if constexpr (kFill) std::memset(field.data(), '0', kWidth - 8);
            std::memcpy(field.data() + (kWidth - 8), &word, 8);
        } else {
            const std::uint64_t last = word >> (8 * (8 - kWidth));
            std::memcpy(field.data(), &last, kWidth);
        }
        return true;
    }
    return false;
}

// The zero-padded decimal of the field's width, cut to its first characters;
// for a field whose width is known at compile time, the overload below
// writes a value below 10^8 as one word of digits.
void PutNumber(std::span<char> field, std::int64_t value);
template <std::size_t kWidth>
inline void PutNumber(std::span<char, kWidth> field, std::int64_t value) {
    if (!PutShortNumber<true>(field, value)) PutNumber(std::span<char>(field), value);
}

// The same over a field of zeros, as a line template has them: only the
// significant digits need writing.
void PutNumberOverZeros(std::span<char> field, std::int64_t value);
template <std::size_t kWidth>
inline void PutNumberOverZeros(std::span<char, kWidth> field, std::int64_t value) {
    if (!PutShortNumber<false>(field, value)) PutNumberOverZeros(std::span<char>(field), value);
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
// Four lower-case hexadecimal digits, as "%04x" prints a 16-bit word.
inline void PutHex4(std::span<char> field, std::uint16_t value) {
    for (std::size_t i = 0; i < 4 && i < field.size(); ++i)
        field[i] = kHexDigits[(value >> (12 - 4 * i)) & 0xF];
}
// The same over a field of zeros: flags fit the last two digits.
inline void PutHex4OverZeros(std::span<char, 4> field, std::uint16_t value) {
    if (value >= 0x100) return PutHex4(field, value);
    field[2] = kHexDigits[value >> 4];
    field[3] = kHexDigits[value & 0xF];
}

// A word as findings and the dump show it: "0x00a1".
inline std::string HexWord(std::uint16_t value) {
    std::string text = "0x0000";
    PutHex4(std::span(text).subspan(2), value);
    return text;
}

}  // namespace pluconv
