#pragma once

#include <string_view>

namespace pluconv::web {

enum class ContentKind { kSourceText, kBinary, kScaleText0, kScaleText1, kSpreadsheet, kNotText };

// What the page shows a file as, told by the library's sniffer from its
// first bytes (a line and more): any first line of a record's sixteen
// digits is scale text here, and a text of no other kind is source text,
// whose checks then say what is wrong with it.
ContentKind KindOfContent(std::string_view start);

}  // namespace pluconv::web
