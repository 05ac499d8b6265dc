#pragma once

#include <string_view>

namespace pluconv::web {

enum class ContentKind { kSourceText, kBinary, kScaleText0, kScaleText1 };

// What a file holds, told from its first bytes (a line and more): the
// binary PLU magic, a scale-text record line (type 1 by its lengths) or
// REPEAT_TRS, or else source text.
ContentKind KindOfContent(std::string_view start);

}  // namespace pluconv::web
