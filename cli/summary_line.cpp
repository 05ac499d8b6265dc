/*
 * Builds the closing line of a conversion or a check from the counts a DiagnosticPrinter holds.
 * Both lines share the same wording for what was converted and reported, and end with a newline.
 */
#include "summary_line.h"

#include <cstdint>

namespace pluconv::cli {
namespace {

// Only 1 takes the singular: 0 gives "0 articles".
std::string Counted(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Converted(const ConversionSummary& s) {
    return Counted(s.articles, "article", "articles") + ", " +
           Counted(s.commands, "command", "commands") + ", " + Counted(s.skipped, "line", "lines") +
           " skipped";
}

// The warnings always, the errors and notes when there are any.
std::string Reported(const DiagnosticPrinter& printer) {
    std::string text = Counted(printer.Count(Severity::kWarning), "warning", "warnings");
    // A zero count is left out: 2 warnings, no errors and 1 note give "2 warnings, 1 note".
    if (const auto errors = printer.Count(Severity::kError))
        text += ", " + Counted(errors, "error", "errors");
    if (const auto notes = printer.Count(Severity::kNote))
        text += ", " + Counted(notes, "note", "notes");
    return text;
}

}  // namespace

std::string ConversionSummaryLine(const std::string& inputName, const std::string& outputName,
                                  const DiagnosticPrinter& printer) {
    return inputName + " -> " + outputName + ": " + Converted(printer.Summary()) + ", " +
           Reported(printer) + "\n";
}

std::string CheckSummaryLine(const std::string& inputName, const DiagnosticPrinter& printer) {
    const ConversionSummary& s = printer.Summary();
    // For example, "a.txt: 3 lines read: 2 articles, 0 commands, 1 line skipped; 0 warnings".
    return inputName + ": " + Counted(s.linesRead, "line", "lines") + " read: " + Converted(s) +
           "; " + Reported(printer) + "\n";
}

}  // namespace pluconv::cli
