/*
 * Words why a conversion gave nothing by the most telling fact at hand: skipped lines, else the
 * first finding, else the number of lines read.
 */
#include "base/empty_result.h"

namespace pluconv {
namespace {

// Only 1 takes the singular: 0 gives "0 lines".
std::string Lines(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

}  // namespace

std::string NothingConverted(const ConversionSummary& summary,
                             const std::optional<Diagnostic>& firstFinding) {
    std::string why = "nothing converted: ";
    if (summary.skipped > 0) {
        why += Lines(summary.skipped) + " skipped";
        if (firstFinding)
            why += ", the first at line " + std::to_string(firstFinding->line) + ": " +
                   firstFinding->Text();
        return why;
    }
    // No line was skipped, so the finding alone is the reason.
    if (firstFinding)
        return why + "line " + std::to_string(firstFinding->line) + ": " + firstFinding->Text();
    return why + Lines(summary.linesRead) + " read";
}

}  // namespace pluconv
