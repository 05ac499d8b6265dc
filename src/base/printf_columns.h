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
char* PutRightAligned(char* at, std::string_view text, std::size_t width);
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
// "%*.2f" of float(hundredths / 100.0), without the float where that is exact.
char* PutHundredths(char* at, std::int32_t hundredths, std::size_t width);
// "%*.*f" of float(value), without the float where that is exact.
char* PutWholeFixed(char* at, std::int32_t value, std::size_t width, int precision);

void AppendInteger(std::string& out, std::int64_t value);

// Lines end in CR LF on every platform: the text files written are a format of their own,
// not text of the platform.
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace pluconv
