#pragma once

#include "io/conversion_options.h"

namespace pluconv {

// Source text to scale text of type 0 or 1; the caller has checked the type.
int ConvertSourceToScaleText(int scaleType, const char* inputPath, const char* outputPath,
                             const ConversionOptions& options);

// Type-0 scale text back to source text, one line per pair of record lines.
int ConvertType0ToSource(const char* inputPath, const char* outputPath,
                         const ConversionOptions& options);

}  // namespace pluconv
