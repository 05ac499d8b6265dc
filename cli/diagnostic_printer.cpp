#include "diagnostic_printer.h"

#include "console.h"
#include "target_guard.h"

namespace pluconv::cli {

void DiagnosticPrinter::Report(const Diagnostic& d) {
    if (refused_) return;  // the refusal says it all
    // Forced, a binary source is converted as asked: a warning, not an error.
    const bool forcedBinary = d.kind == DiagnosticKind::kBinarySource && settings_.forcedByUser;
    const Severity severity = forcedBinary ? Severity::kWarning : SeverityOf(d.kind);
    switch (severity) {
        case Severity::kNote:
            ++notes_;
            break;
        case Severity::kWarning:
            ++warnings_;
            break;
        case Severity::kError:
            ++errors_;
            break;
    }
    if (d.kind == DiagnosticKind::kBinarySource && !settings_.force) {
        refused_ = true;
        WriteError("pluconv: " + settings_.inputName + kBinarySourceReason + "\n");
        return;
    }
    if (d.kind == DiagnosticKind::kFileFailed) {
        const std::string& path =
            d.file == DiagnosticFile::kInput ? settings_.inputName : settings_.outputName;
        WriteError("pluconv: " + path + ": " + d.message + "\n");
        return;
    }
    if (settings_.quiet && severity != Severity::kError) return;
    const std::string text = settings_.inputName + ":" + std::to_string(d.line) + ":" +
                             std::to_string(d.column) + ": " + SeverityName(severity) + ": " +
                             d.message + "\n";
    if (settings_.toStandardOutput)
        WriteOutput(text);
    else
        WriteError(text);
}

bool DiagnosticPrinter::KeepOutput() {
    return !refused_ && !(settings_.strict && warnings_ + errors_ > 0);
}

std::uint64_t DiagnosticPrinter::Count(Severity severity) const {
    switch (severity) {
        case Severity::kNote:
            return notes_;
        case Severity::kWarning:
            return warnings_;
        case Severity::kError:
            return errors_;
    }
    return 0;
}

void ReportBinaryIssue(const std::string& fileName, Severity severity, const BinaryIssue& issue) {
    WriteError(fileName + ": offset " + std::to_string(issue.offset) + ": " +
               SeverityName(severity) + ": " + issue.field + ": expected " + issue.expected +
               ", found " + issue.found + "\n");
}

}  // namespace pluconv::cli
