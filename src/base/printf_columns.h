#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "base/fixed_width.h"

// Values printed as the C runtime's "%*s", "%*d" and "%*.*f" print them:
// right-aligned, filled with spaces on the left up to the width, never cut.
// The decimal point is always ".", whatever the locale.
namespace pluconv {

// The most characters a value of each kind takes, before any width.
constexpr std::size_t kIntegerRoom = std::numeric_limits<std::int64_t>::digits10 + 2;
// The largest float in full, its sign, the point and up to 31 decimals.
constexpr std::size_t kFixedRoom = std::numeric_limits<float>::max_exponent10 + 4 + 32;

// Spaces before a value of `size` characters right-aligned in `width`;
// gives where the value starts. The room at `at` is at least eight, so a
// short fill is one store rather than a library call.
inline char* FillFor(char* at, std::size_t size, std::size_t width) {
    if (size >= width) return at;
    if (width <= 8)
        std::memcpy(at, "        ", 8);
    else
        std::memset(at, ' ', width - size);
    return at + (width - size);
}

// Each writes at `at`, which has room for eight characters, the value's
// characters or the width, whichever is most, and gives the end of what it
// wrote.
// Inline, as are the exact paths of the fixed-point numbers below: each is
// a few stores, less than a call.
inline char* PutRightAligned(char* at, std::string_view text, std::size_t width) {
    char* const begin = FillFor(at, text.size(), width);
    std::memcpy(begin, text.data(), text.size());
    return begin + text.size();
}
char* PutLongInteger(char* at, std::int64_t value, std::size_t width);
// Inline for the numbers below 100 that most columns hold.
inline char* PutInteger(char* at, std::int64_t value, std::size_t width = 0) {
    if (value < 0 || value >= 100) return PutLongInteger(at, value, width);
    const std::size_t digits = value < 10 ? 1 : 2;
    char* const begin = FillFor(at, digits, width);
    const char* pair = &kDigitPairs[static_cast<std::size_t>(value) * 2];
    if (digits == 2) *begin = pair[0];
    begin[digits - 1] = pair[1];
    return begin + digits;
}
char* PutFixed(char* at, float value, std::size_t width, int precision);
// Up to here, float(n / 100.0) lies within 0.002 of n / 100, so two
// decimals print n / 100 exactly.
constexpr std::int32_t kExactHundredths = 1 << 22;
// Up to here, a float holds every integer.
constexpr std::int32_t kExactWhole = 1 << 24;

// "%*.2f" of float(hundredths / 100.0), without the float where that is exact.
inline char* PutHundredths(char* at, std::int32_t hundredths, std::size_t width) {
    if (hundredths < 0 || hundredths >= kExactHundredths)
        return PutFixed(at, static_cast<float>(hundredths / 100.0), width, 2);
    const auto whole = static_cast<std::uint32_t>(hundredths) / 100;
    const auto pair = static_cast<std::size_t>(static_cast<std::uint32_t>(hundredths) % 100) * 2;
    const std::size_t wholeDigits = DigitCount(whole);
    char* const begin = FillFor(at, wholeDigits + 3, width);
    char* const point = begin + wholeDigits;
    DigitsBefore(point, whole);
    point[0] = '.';
    point[1] = kDigitPairs[pair];
    point[2] = kDigitPairs[pair + 1];
    return point + 3;
}

// "%*.*f" of float(value), without the float where that is exact.
inline char* PutWholeFixed(char* at, std::int32_t value, std::size_t width, int precision) {
    if (value < 0 || value >= kExactWhole || precision < 0 || precision > 31)
        return PutFixed(at, static_cast<float>(value), width, precision);
    const auto whole = static_cast<std::uint32_t>(value);
    const auto zeros = static_cast<std::size_t>(precision);
    const std::size_t wholeDigits = DigitCount(whole);
    const std::size_t point = zeros > 0 ? 1 : 0;
    char* const begin = FillFor(at, wholeDigits + point + zeros, width);
    DigitsBefore(begin + wholeDigits, whole);
    if (point != 0) begin[wholeDigits] = '.';
    std::memset(begin + wholeDigits + point, '0', zeros);
    return begin + wholeDigits + point + zeros;
}

void AppendInteger(std::string& out, std::int64_t value);

// Lines end in CR LF on every platform: the text files written are a format of their own,
// not text of the platform.
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace pluconv
