#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the dump shows what a scale stores.
namespace pluconv::cli {

// The code page of the scale's texts.
enum class CodePage { k1251, k866 };

// Stored bytes as UTF-8.
std::string Utf8Of(std::string_view bytes, CodePage codePage);
// A text field as UTF-8, without the spaces that fill it.
std::string StoredText(std::string_view bytes, CodePage codePage);
// Hundredths as a decimal with two places: 8990 is "89.90".
std::string Hundredths(std::int64_t hundredths);
// The field that one bit of a record's flags stands for: 0 or 1.
constexpr int FlagBit(std::uint16_t flags, std::uint16_t bit) {
    return (flags & bit) != 0 ? 1 : 0;
}

}  // namespace pluconv::cli
