#pragma once

#include <string>
#include <string_view>

namespace pluconv {

// Windows-1251 bytes as UTF-8, for terminals and logs outside Windows.
std::string Cp1251ToUtf8(std::string_view text);

}  // namespace pluconv
