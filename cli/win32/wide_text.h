#pragma once

#include <string>
#include <string_view>

namespace pluconv::cli {

// UTF-8 and UTF-16, as the tool's text and the system's names are held.
std::wstring WideOf(std::string_view utf8);
std::string Utf8Of(std::wstring_view wide);

}  // namespace pluconv::cli
