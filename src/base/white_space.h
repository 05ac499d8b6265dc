#pragma once

#include <string_view>

namespace pluconv {

// The white space that trimming removes and numbers skip: space, tab, LF,
// VT, FF, CR. Trail bytes of double-byte characters never fall in this set,
// so stepping byte by byte never splits a character.
constexpr bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr std::string_view TrimWhiteSpace(std::string_view s) {
    while (!s.empty() && IsWhiteSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhiteSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace pluconv
