#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace pluconv {

// The pieces one after another, in a string of one allocation: what a
// message of a few parts costs when it is built for many lines.
template <typename... Pieces>
std::string Joined(const Pieces&... pieces) {
    std::string text((std::string_view(pieces).size() + ...), '\0');
    char* at = text.data();
    const auto put = [&at](std::string_view piece) {
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    };
    (put(pieces), ...);
    return text;
}

}  // namespace pluconv
