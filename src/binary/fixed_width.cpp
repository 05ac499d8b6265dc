/*
 * Writes text and numbers into fields of a set width, and finds a float behind a stored scaled
 * integer. PutNumber handles numbers that fit by itself and leaves negative or too long ones to
 * FormatZeroPadded. UnroundScaled tests its candidates with RoundScaled, so a change to that
 * rounding changes its results too.
 */
#include "binary/fixed_width.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace pluconv {

void PutText(std::span<char> field, std::string_view text) {
    std::fill(field.begin(), field.end(), ' ');
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

ZeroPadded FormatZeroPadded(std::int64_t value, std::size_t width) {
    char digits[24];
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the
    // signed type.
    const auto magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::size_t count = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    ZeroPadded out{};
    if (value < 0) out.chars[out.size++] = '-';
    // The sign counts toward the width: -5 at width 4 becomes "-005". The cap keeps zeros and
    // digits within the 48 characters.
    const std::size_t target = std::min(width, sizeof out.chars - count);
    while (out.size + count < target) out.chars[out.size++] = '0';
    std::copy_n(digits, count, out.chars + out.size);
    out.size += count;
    return out;
}

void PutNumber(std::span<char> field, std::int64_t value) {
    // The common case, a number that fits, written from its last digit.
    if (value >= 0) {
        auto rest = static_cast<std::uint64_t>(value);
        std::size_t at = field.size();
        while (at > 0) {
            field[--at] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        // Digits are left over when the number is too long: 12345 in three places has just written
        // "345" with 12 remaining, so the code below overwrites it with "123".
        if (rest == 0) return;
    }
    const ZeroPadded text = FormatZeroPadded(value, field.size());
    std::copy_n(text.chars, std::min(text.size, field.size()), field.begin());
}

void PutDigits(std::span<char> field, std::string_view digits) {
    // The digits must not outnumber the places, or this unsigned difference wraps round;
    // PutItemCode checks that first.
    const std::size_t zeros = field.size() - digits.size();
    std::fill_n(field.begin(), zeros, '0');
    std::copy(digits.begin(), digits.end(), field.begin() + static_cast<std::ptrdiff_t>(zeros));
}

void PutHex4(std::span<char> field, std::uint16_t value) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < 4 && i < field.size(); ++i)
        field[i] = kDigits[(value >> (12 - 4 * i)) & 0xF];
}

std::optional<float> UnroundScaled(std::int32_t stored, int scale) {
    if (stored < 0) return std::nullopt;
    const auto nearest = static_cast<float>(static_cast<double>(stored) / scale);
    if (RoundScaled(nearest, scale) == stored) return nearest;
    // RoundScaled never falls as the value grows, and the bit patterns of
    // non-negative floats grow with their values: search the patterns for
    // the least float that reaches `stored`. Infinity reaches every value.
    std::uint32_t low = 0;
    std::uint32_t high = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (RoundScaled(std::bit_cast<float>(middle), scale) < stored)
            low = middle + 1;
        else
            high = middle;
    }
    const float least = std::bit_cast<float>(low);
    // Saturation can make this succeed: 2147483647 at scale 100 is reached by 21474838. At scale
    // 1, 16777217 lies between the floats 16777216 and 16777218, so there is none.
    if (RoundScaled(least, scale) == stored) return least;
    return std::nullopt;
}

}  // namespace pluconv
