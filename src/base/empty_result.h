#pragma once

#include <optional>
#include <string>

#include "base/diagnostics.h"

namespace pluconv {

// Why a conversion of an input of something gave nothing, after the input's
// name: "nothing converted: 300 lines skipped, the first at line 1: REASON",
// from the summary and the first warning or error at a line.
std::string NothingConverted(const ConversionSummary& summary,
                             const std::optional<Diagnostic>& firstFinding);

}  // namespace pluconv
