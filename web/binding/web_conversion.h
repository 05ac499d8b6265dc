#pragma once

#include <string>

#include "diagnostic_collector.h"
#include "io/conversion_options.h"

namespace pluconv::web {

// The library's conversions, as the page offers them.
enum class WebConversion { kToBinary, kToScaleText0, kToScaleText1, kScaleTextToSource };

// Runs one conversion from a file to a file, or only checks the input when
// `outputPath` is empty, with `collector` attached; a forward conversion
// reads source text or a spreadsheet's CSV, as `format` says. Returns the
// library's result code.
int RunConversion(WebConversion conversion, const std::string& inputPath,
                  const std::string& outputPath, SourceEncoding encoding,
                  DiagnosticCollector& collector, SourceFormat format = SourceFormat::kSourceText);

}  // namespace pluconv::web
