#pragma once

#include <string>
#include <string_view>

namespace pluconv {

// The pieces one after another, in a string of one allocation: what a
// message of a few parts costs when it is built for many lines.
template <typename... Pieces>
std::string Joined(const Pieces&... pieces) {
    std::string text;
    text.reserve((std::string_view(pieces).size() + ...));
    (text.append(std::string_view(pieces)), ...);
    return text;
}

}  // namespace pluconv
