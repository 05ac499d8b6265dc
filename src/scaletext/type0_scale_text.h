#pragma once

#include "io/line_conversion.h"

namespace pluconv {

// Source lines to type-0 scale text, up to the first empty line: two record
// lines per article, two command lines per D command, and the pass-through
// and REPEAT_TRS lines copied; blank lines and lines that are no PLU line
// write nothing.
void WriteType0ScaleText(LineConversion& conversion);

}  // namespace pluconv
