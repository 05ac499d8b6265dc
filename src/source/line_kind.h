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

// The kinds of source line that scale type 0 tells apart, tested in this order.
enum class Type0LineKind {
    kEndOfInput,   // an empty line
    kPassThrough,  // first ten characters "0002600000", copied through
    kBlank,        // only white space, skipped
    kKeyword,      // "REPEAT_TRS" once trimmed, copied through trimmed
    kDCommand,     // first character "D" or "d" once trimmed
    kPlu,          // anything else
};

Type0LineKind ClassifyForType0(std::string_view line);

}  // namespace pluconv
