#include "base/fixed_width.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace pluconv {

ZeroPadded FormatZeroPadded(std::int64_t value, std::size_t width) {
    char digits[24];
    const auto magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::size_t count = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    ZeroPadded out{};
    if (value < 0) out.chars[out.size++] = '-';
    const std::size_t target = std::min(width, sizeof out.chars - count);
    while (out.size + count < target) out.chars[out.size++] = '0';
    std::copy_n(digits, count, out.chars + out.size);
    out.size += count;
    return out;
}

namespace {

// Writes `value` zero-padded over the whole field, the zeros only with
// kFill; false, with nothing written, when the field is too narrow for it.
template <bool kFill, typename Unsigned>
bool PutUnsigned(std::span<char> field, Unsigned value) {
    const std::size_t digits = DigitCount(value);
    if (digits > field.size()) return false;
    DigitsBefore(field.data() + field.size(), value);
    // Short fills, cheaper by hand than as a library call.
    if constexpr (kFill)
        for (std::size_t i = 0; i < field.size() - digits; ++i) field[i] = '0';
    return true;
}

template <bool kFill>
void PutNumberFilling(std::span<char> field, std::int64_t value) {
    // The common case, a number that fits; in 32 bits where it can, as
    // they divide faster on every machine the library runs on.
    if (value >= 0 && value <= 0xFFFFFFFF) {
        if (PutUnsigned<kFill>(field, static_cast<std::uint32_t>(value))) return;
    } else if (value >= 0 && PutUnsigned<kFill>(field, static_cast<std::uint64_t>(value))) {
        return;
    }
    // Longer than the field: its first characters cover all of it.
    const ZeroPadded text = FormatZeroPadded(value, field.size());
    std::copy_n(text.chars, std::min(text.size, field.size()), field.begin());
}

}  // namespace

void PutNumber(std::span<char> field, std::int64_t value) {
    PutNumberFilling<true>(field, value);
}

void PutNumberOverZeros(std::span<char> field, std::int64_t value) {
    PutNumberFilling<false>(field, value);
}

}  // namespace pluconv
