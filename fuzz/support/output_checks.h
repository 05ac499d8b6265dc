#pragma once

#include <string_view>

#include "base/diagnostics.h"

// What each conversion's output must be, whatever its input; `summary` is
// the observed conversion's.
namespace pluconv::fuzz {

// Passes the reader's validation with a record for each article and command;
// and converts back to itself (below).
void CheckBinaryFile(std::string_view file, const ConversionSummary& summary);
// A binary file that the reader finds valid and whose source lines report
// no loss: the lines convert to the identical file.
void CheckBinaryRoundTrip(std::string_view file);

// Lines of the lengths the layout has: 207 and 208 pairs per article and
// command, pass-through lines, REPEAT_TRS.
void CheckType0ScaleText(std::string_view text, const ConversionSummary& summary);
// A 207 and a 208 line per article.
void CheckType1ScaleText(std::string_view text, const ConversionSummary& summary);
// One source line per article read back, each one a PLU line again.
void CheckReadBackSource(std::string_view source, const ConversionSummary& summary);

}  // namespace pluconv::fuzz
