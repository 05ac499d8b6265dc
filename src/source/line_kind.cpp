/*
 * Sorts a type 0 source line by the first test that matches, so the order of the tests decides.
 */
#include "source/line_kind.h"

#include "base/white_space.h"

namespace pluconv {

Type0LineKind ClassifyLineForType0(std::string_view line) {
    if (line.empty()) return Type0LineKind::kEndOfInput;
    // Tested before trimming: with a space in front, the same digits make a PLU line.
    if (line.starts_with("0002600000")) return Type0LineKind::kPassThrough;
    const std::string_view trimmed = TrimWhiteSpace(line);
    if (trimmed.empty()) return Type0LineKind::kBlank;
    if (trimmed == "REPEAT_TRS") return Type0LineKind::kKeyword;
    if (trimmed.front() == 'D' || trimmed.front() == 'd') return Type0LineKind::kDCommand;
    return Type0LineKind::kPlu;
}

}  // namespace pluconv
