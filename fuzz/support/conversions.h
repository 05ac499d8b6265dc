#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "io/conversion_options.h"

namespace pluconv::fuzz {

enum class Conversion { kToBinary, kToScaleText0, kToScaleText1, kFromScaleText };

struct Converted {
    int result = -1;
    std::optional<std::string> output;  // none when no output file exists
    ConversionSummary summary;          // with an observer only
    std::vector<Diagnostic> diagnostics;
};

// One conversion of `input`, written to a scratch file, into a fresh output
// path; with `observed`, a recording observer is attached.
Converted Convert(Conversion conversion, std::string_view input, SourceEncoding encoding,
                  bool observed);

// Runs a conversion every way a caller can: silent and observed (the same
// result and output; diagnostics in line order, inside the input), stopped
// by its observer at diagnostic `stopAt` (no output, an existing one
// untouched), and, once a run, from an input that opens but cannot be read
// (result 1, an existing output untouched, none created). No way leaves a
// stray file.
// Returns the observed run, whose output is always there.
Converted ConvertEveryWay(Conversion conversion, std::string_view input, SourceEncoding encoding,
                          std::size_t stopAt);

}  // namespace pluconv::fuzz
