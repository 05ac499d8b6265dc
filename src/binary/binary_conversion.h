#pragma once

#include "io/conversion_options.h"

namespace pluconv {

// Source text to the binary PLU file: blocks of PLU records, a block of its
// own for each D command, up to the line that ends the input.
int ConvertSourceToBinary(const char* inputPath, const char* outputPath,
                          const ConversionOptions& options);

}  // namespace pluconv
