#pragma once

#include <string>
#include <string_view>

namespace pluconv {

// Windows-1251 bytes as UTF-8, for terminals and logs outside Windows. Byte 0x98 has no
// character and becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view text);

// DOS Cyrillic (code page 866) bytes as UTF-8; every byte has a character.
std::string Cp866ToUtf8(std::string_view text);

}  // namespace pluconv
