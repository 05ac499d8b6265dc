#include "base/printf_columns.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <system_error>

#include "base/fixed_width.h"

namespace pluconv {
namespace {

// Up to here, float(n / 100.0) lies within 0.002 of n / 100, so two
// decimals print n / 100 exactly.
constexpr std::int32_t kExactHundredths = 1 << 22;
// Up to here, a float holds every integer.
constexpr std::int32_t kExactWhole = 1 << 24;

// Moves the `size` characters at `at` right to fill `width`, spaces before them.
char* AlignRight(char* at, std::size_t size, std::size_t width) {
    if (size >= width) return at + size;
    std::memmove(at + (width - size), at, size);
    std::memset(at, ' ', width - size);
    return at + width;
}

// `whole`, and a point and `fractionDigits` zeros after it when there are
// any, or the two digits of `hundredths`; right-aligned.
char* PutDecimal(char* at, std::uint32_t whole, std::size_t fractionDigits,
                 std::optional<std::uint32_t> hundredths, std::size_t width) {
    const std::size_t wholeDigits = DigitCount(whole);
    const std::size_t point = fractionDigits > 0 ? 1 : 0;
    char* const begin = FillFor(at, wholeDigits + point + fractionDigits, width);
    char* const fraction = begin + wholeDigits + point;
    DigitsBefore(begin + wholeDigits, whole);
    if (point != 0) fraction[-1] = '.';
    std::fill_n(fraction, fractionDigits, '0');
    if (hundredths) {
        const auto pair = static_cast<std::size_t>(*hundredths) * 2;
        fraction[0] = kDigitPairs[pair];
        fraction[1] = kDigitPairs[pair + 1];
    }
    return fraction + fractionDigits;
}

}  // namespace

char* PutRightAligned(char* at, std::string_view text, std::size_t width) {
    char* const begin = FillFor(at, text.size(), width);
    std::memcpy(begin, text.data(), text.size());
    return begin + text.size();
}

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

char* PutHundredths(char* at, std::int32_t hundredths, std::size_t width) {
    if (hundredths < 0 || hundredths >= kExactHundredths)
        return PutFixed(at, static_cast<float>(hundredths / 100.0), width, 2);
    const auto n = static_cast<std::uint32_t>(hundredths);
    return PutDecimal(at, n / 100, 2, n % 100, width);
}

char* PutWholeFixed(char* at, std::int32_t value, std::size_t width, int precision) {
    if (value < 0 || value >= kExactWhole || precision < 0 || precision > 31)
        return PutFixed(at, static_cast<float>(value), width, precision);
    return PutDecimal(at, static_cast<std::uint32_t>(value), static_cast<std::size_t>(precision),
                      std::nullopt, width);
}

void AppendInteger(std::string& out, std::int64_t value) {
    char text[kIntegerRoom];
    out.append(text, PutInteger(text, value));
}

}  // namespace pluconv
