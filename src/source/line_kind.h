#pragma once

#include <string_view>

namespace pluconv {

// The kinds of source line that the binary conversion tells apart.
enum class BinaryLineKind {
    kEndOfInput,  // an empty line, or a stop line (first character "S")
    kDCommand,    // first character "D" or "d"
    kPlu,         // anything else
};

inline BinaryLineKind ClassifyForBinary(std::string_view line) {
    if (line.empty() || line.front() == 'S') return BinaryLineKind::kEndOfInput;
    if (line.front() == 'D' || line.front() == 'd') return BinaryLineKind::kDCommand;
    return BinaryLineKind::kPlu;
}

// The kinds of source line that scale type 0 tells apart, tested in this order.
enum class Type0LineKind {
    kEndOfInput,   // an empty line
    kPassThrough,  // first ten characters "0002600000", copied through
    kBlank,        // only white space, skipped
    kKeyword,      // "REPEAT_TRS" once trimmed, copied through trimmed
    kDCommand,     // first character "D" or "d" once trimmed
    kPlu,          // anything else
};

Type0LineKind ClassifyLineForType0(std::string_view line);
inline Type0LineKind ClassifyForType0(std::string_view line) {
    // A line that starts with a digit other than 0 can only be a PLU line:
    // the common case, told at once.
    if (!line.empty() && line.front() >= '1' && line.front() <= '9') return Type0LineKind::kPlu;
    return ClassifyLineForType0(line);
}

}  // namespace pluconv
