#include "base/printf_columns.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "base/fixed_width.h"

namespace pluconv {
namespace {

// Moves the `size` characters at `at` right to fill `width`, spaces before them.
char* AlignRight(char* at, std::size_t size, std::size_t width) {
    if (size >= width) return at + size;
    std::memmove(at + (width - size), at, size);
    std::memset(at, ' ', width - size);
    return at + width;
}

}  // namespace

char* PutLongInteger(char* at, std::int64_t value, std::size_t width) {
    if (value < 0 || value > 0xFFFFFFFF) {
        char* const end = std::to_chars(at, at + kIntegerRoom, value).ptr;
        return AlignRight(at, static_cast<std::size_t>(end - at), width);
    }
    // By hand: the columns are short, and a library call for each of their
    // pieces costs more than the piece.
    const auto n = static_cast<std::uint32_t>(value);
    const std::size_t digits = DigitCount(n);
    char* const begin = FillFor(at, digits, width);
    DigitsBefore(begin + digits, n);
    return begin + digits;
}

char* PutFixed(char* at, float value, std::size_t width, int precision) {
    const auto [end, error] =
        std::to_chars(at, at + kFixedRoom, value, std::chars_format::fixed, precision);
    if (error != std::errc{}) return at;
    return AlignRight(at, static_cast<std::size_t>(end - at), width);
}

void AppendInteger(std::string& out, std::int64_t value) {
    char text[kIntegerRoom];
    out.append(text, PutInteger(text, value));
}

}  // namespace pluconv
