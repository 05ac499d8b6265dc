#pragma once

// emscripten 3.1.6 comes with libc++ 13, which lacks std::bit_cast, the
// floating-point std::to_chars and std::from_chars, and the range
// algorithms that the library uses.
// The WebAssembly build includes this header ahead of every source, so the
// library's code stays as it is. The functions below are built and checked
// against the standard library's own in the native test build too.

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <system_error>

namespace pluconv::compat {

inline std::to_chars_result CopyChars(char* first, char* last, std::string_view text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

// printf's form of `value` with `precision` digits: "%.*e", "%.*f" or "%.*g".
inline std::string Printed(const char* format, int precision, float value) {
    const auto number = static_cast<double>(value);
    const int size = std::snprintf(nullptr, 0, format, precision, number);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, number);
    text.pop_back();
    return text;
}

inline bool ReadsBack(const std::string& digits, int exponent, float magnitude) {
    const int last = exponent - static_cast<int>(digits.size()) + 1;
    return std::strtof((digits + "e" + std::to_string(last)).c_str(), nullptr) == magnitude;
}

// The fewest significant digits that read back as `magnitude`, and the
// power of ten of the first. printf rounds correctly, so it gives the
// nearest candidate of each length; just above a power of two, where the
// floats below lie closer together, that one may miss while the candidate
// on the other side reads back.
inline std::string ShortestDigits(float magnitude, int& exponent) {
    for (int precision = 0;; ++precision) {
        const std::string scientific = Printed("%.*e", precision, magnitude);
        const std::size_t e = scientific.find('e');
        const std::string nearest =
            scientific.substr(0, 1) + scientific.substr(2, e > 2 ? e - 2 : 0);
        exponent = std::atoi(scientific.c_str() + e + 1);
        // Nine significant digits tell every float apart.
        if (precision == 8 || ReadsBack(nearest, exponent, magnitude)) return nearest;
        const unsigned long long n = std::stoull(nearest);
        for (const unsigned long long other : {n - 1, n + 1}) {
            const std::string digits = std::to_string(other);
            if (digits.size() == nearest.size() && ReadsBack(digits, exponent, magnitude))
                return digits;
        }
    }
}

// The shortest of the fixed and the scientific forms that reads back as
// `value`, fixed on a tie: std::to_chars(first, last, value).
inline std::to_chars_result ShortestFloatChars(char* first, char* last, float value) {
    if (std::isnan(value)) return CopyChars(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return CopyChars(first, last, value < 0 ? "-inf" : "inf");
    int exponent = 0;
    const std::string digits = ShortestDigits(std::fabs(value), exponent);
    const std::string sign = std::signbit(value) ? "-" : "";
    std::string scientific = sign + digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    const std::string power = std::to_string(std::abs(exponent));
    scientific += (exponent < 0 ? "e-" : "e+") + std::string(power.size() < 2 ? "0" : "") + power;
    std::string fixed = sign;
    if (exponent < 0) {
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // A whole number is written exactly, not as its digits and zeros.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole)
            fixed = Printed("%.*f", 0, value);
        else
            fixed += digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return CopyChars(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

inline std::to_chars_result FloatChars(char* first, char* last, float value,
                                       std::chars_format format, int precision) {
    const char* printf = format == std::chars_format::fixed        ? "%.*f"
                         : format == std::chars_format::scientific ? "%.*e"
                                                                   : "%.*g";
    return CopyChars(first, last, Printed(printf, precision, value));
}

// std::from_chars for a decimal (infinity and NaN are not read): strtof
// rounds correctly too. Out of range, the value is left alone.
inline std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    const std::string_view text(first, static_cast<std::size_t>(last - first));
    // No white space or '+' in front, as strtof would take.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) ||
                          text.front() == '-' || text.front() == '.'))
        return {first, std::errc::invalid_argument};
    const std::string decimal(text.substr(0, text.find_first_not_of("0123456789.eE+-")));
    char* end = nullptr;
    errno = 0;
    const float read = std::strtof(decimal.c_str(), &end);
    if (end == decimal.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - decimal.c_str());
    if (errno == ERANGE && (std::isinf(read) || read == 0))
        return {ptr, std::errc::result_out_of_range};
    value = read;
    return {ptr, std::errc{}};
}

// std::ranges::equal_range of a random-access range.
template <class Range, class T, class Compare, class Projection>
auto EqualRange(Range&& range, const T& value, Compare compare, Projection projection) {
    const auto first = std::ranges::begin(range);
    const auto last = std::ranges::end(range);
    const auto lower = std::partition_point(first, last, [&](const auto& item) {
        return std::invoke(compare, std::invoke(projection, item), value);
    });
    const auto upper = std::partition_point(lower, last, [&](const auto& item) {
        return !std::invoke(compare, value, std::invoke(projection, item));
    });
    return std::ranges::subrange(lower, upper);
}

}  // namespace pluconv::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    return pluconv::compat::ShortestFloatChars(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, float value, chars_format format,
                                int precision) {
    return pluconv::compat::FloatChars(first, last, value, format, precision);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return pluconv::compat::FloatFromChars(first, last, value);
}

}  // namespace std

namespace std::ranges {

template <class Range, class T, class Compare = ranges::less, class Projection = identity>
auto equal_range(Range&& range, const T& value, Compare compare = {}, Projection projection = {}) {
    return pluconv::compat::EqualRange(range, value, compare, projection);
}

}  // namespace std::ranges
#endif
