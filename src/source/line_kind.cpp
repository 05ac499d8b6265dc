#include "source/line_kind.h"

namespace pluconv {

BinaryLineKind ClassifyForBinary(std::string_view line) {
    if (line.empty() || line.front() == 'S') return BinaryLineKind::kEndOfInput;
    if (line.front() == 'D' || line.front() == 'd') return BinaryLineKind::kDCommand;
    return BinaryLineKind::kPlu;
}

}  // namespace pluconv
