/*
 * Formats numbers with std::to_chars in local buffers and pads them through AppendRightAligned.
 */
#include "scaletext/printf_columns.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace pluconv {

void AppendRightAligned(std::string& out, std::string_view text, std::size_t width) {
    // The test keeps the unsigned subtraction from wrapping when the text is wider than the
    // column.
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

void AppendInteger(std::string& out, std::int64_t value, std::size_t width) {
    // The longest 64-bit value takes 20 characters with its minus, so the result needs no check.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    AppendRightAligned(out, {digits, static_cast<std::size_t>(end - digits)}, width);
}

void AppendFixed(std::string& out, float value, std::size_t width, int precision) {
    // Room for the largest float in full, its sign, the point and the decimals.
    char text[std::numeric_limits<float>::max_exponent10 + 4 + 32];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    // Reached when the precision asks for more decimals than the buffer holds; then not even the
    // padding is appended.
    if (error != std::errc{}) return;
    AppendRightAligned(out, {text, static_cast<std::size_t>(end - text)}, width);
}

}  // namespace pluconv
