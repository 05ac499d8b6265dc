#pragma once

#include <cstddef>
#include <string_view>

namespace pluconv {

// What the bytes above 0x7F of one line are: there are none, every one is
// part of a valid UTF-8 sequence, or some are not (as a Windows-1251 text's
// are: "Мёд" is CC B8 E4, whose first two bytes alone would pass).
enum class LineEncoding { kAscii, kUtf8, kNotUtf8 };

struct LineEncodingFound {
    LineEncoding encoding;
    std::size_t firstHighByte;  // offset of the first byte above 0x7F; the size when none
};

LineEncodingFound EncodingOfLine(std::string_view line);

}  // namespace pluconv
