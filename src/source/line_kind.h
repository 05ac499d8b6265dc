#pragma once

#include <string_view>

namespace pluconv {

// The kinds of source line that the binary conversion tells apart.
enum class BinaryLineKind {
    kEndOfInput,  // an empty line, or a stop line (first character "S")
    kDCommand,    // first character "D" or "d"
    kPlu,         // anything else
};

BinaryLineKind ClassifyForBinary(std::string_view line);

}  // namespace pluconv
