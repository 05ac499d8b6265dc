#pragma once

#include "io/line_conversion.h"

namespace pluconv {

// Source lines to type-1 scale text, up to the first empty line: two record
// lines per line of at least 13 commas, nothing for any other line.
void WriteType1ScaleText(LineConversion& conversion);

}  // namespace pluconv
