#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pluconv {

// Windows-1251 bytes as UTF-8, for terminals and logs outside Windows. Byte 0x98 has no
// character and becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view text);

// DOS Cyrillic (code page 866) bytes as UTF-8; every byte has a character.
std::string Cp866ToUtf8(std::string_view text);

// The code pages a scale's texts come in.
enum class CodePage { k1251, k866 };

std::string ToUtf8(std::string_view text, CodePage codePage);

struct EncodingProblem {
    std::size_t offset;  // byte offset in the input of the bad sequence or character
    std::size_t length;  // its length in bytes
    char32_t codePoint;  // the character that Windows-1251 cannot hold; 0 for invalid UTF-8
};

// Appends the Windows-1251 form of `utf8` to `out`. Each invalid sequence (maximal subpart, as
// Unicode recommends: an overlong form, a surrogate, a code point above U+10FFFF, a cut sequence,
// a stray continuation byte) and each character Windows-1251 cannot hold becomes one '?'.
// A byte order mark is such a character: callers drop it themselves.
// When `problems` is not null, each substitution is appended to it. Returns the number of
// substitutions.
std::size_t Utf8ToCp1251(std::string_view utf8, std::string& out,
                         std::vector<EncodingProblem>* problems = nullptr);

}  // namespace pluconv
