#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Values printed as the C runtime's "%*s", "%*d" and "%*.*f" print them:
// right-aligned, filled with spaces on the left up to the width, never cut.
// The decimal point is always ".", whatever the locale.
namespace pluconv {

void AppendRightAligned(std::string& out, std::string_view text, std::size_t width);
void AppendInteger(std::string& out, std::int64_t value, std::size_t width = 0);
void AppendFixed(std::string& out, float value, std::size_t width, int precision);

}  // namespace pluconv
