#pragma once

#include "io/conversion_options.h"

namespace pluconv {

// A spreadsheet's CSV to PLU source text: a line for each article and each
// command, checked as for the binary PLU file. A text holding a comma,
// which a source line ends at, is cut there with a warning.
int ConvertSpreadsheetToSource(const char* inputPath, const char* outputPath,
                               const ConversionOptions& options);

}  // namespace pluconv
