#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/diagnostics.h"

namespace pluconv::web {

// A diagnostic's values as [name, text] pairs, for the page to word it in a
// language of its own: the values it carries, and a field's name, expected
// and found text; a text of the library's own, with no values, as "text".
std::vector<std::pair<std::string, std::string>> ValuesOf(const Diagnostic& diagnostic);

}  // namespace pluconv::web
