/*
 * Turns a conversion's events into messages, counts them by severity and decides whether the
 * output may be kept. Report updates the counters and the refusal flag, Finished adds the check
 * for an empty result, and KeepOutput answers from that state.
 */
#include "diagnostic_printer.h"

#include "console.h"
#include "target_guard.h"

namespace pluconv::cli {

void DiagnosticPrinter::Report(const Diagnostic& d) {
    if (refused_) return;  // a refused source gets the one message of the refusal
    // Forced, a binary source is converted as asked: a warning, not an error.
    const bool forcedBinary = d.kind == DiagnosticKind::kBinarySource && settings_.forcedByUser;
    // Counting comes before the quiet check below, so warnings that --quiet hides still make
    // --strict drop the output.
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
    if (!firstFinding_ && severity != Severity::kNote && d.line > 0) firstFinding_ = d;
    // Depends on force, not forcedByUser: with force alone the event isn't refused and is shown
    // with its usual severity.
    if (d.kind == DiagnosticKind::kBinarySource && !settings_.force) {
        refused_ = true;
        WriteError("pluconv: " + settings_.inputName + kBinarySourceReason + "\n");
        return;
    }
    // Placed ahead of the quiet check, so a file failure is shown whatever its severity.
    if (d.kind == DiagnosticKind::kFileFailed) {
        const std::string& path =
            d.file == DiagnosticFile::kInput ? settings_.inputName : settings_.outputName;
        WriteError("pluconv: " + FormatDiagnostic(path, d) + "\n");
        return;
    }
    if (settings_.quiet && severity != Severity::kError) return;
    if (d.kind == DiagnosticKind::kStaleTemporary) {
        WriteError("pluconv: " + settings_.outputName + ": note: " + d.message + "\n");
        return;
    }
    line_.clear();
    if (forcedBinary)
        line_ += settings_.inputName + ":1:1: warning: " + d.message;
    else
        AppendDiagnostic(line_, settings_.inputName, d);
    line_ += '\n';
    if (settings_.toStandardOutput)
        WriteOutput(line_);
    else
        WriteError(line_);
}

void DiagnosticPrinter::Finished(const ConversionSummary& summary) {
    summary_ = summary;
    // A conversion stopped already says why.
    if (summary.empty && !settings_.allowEmpty && KeepOutput()) refusedEmpty_ = true;
}

bool DiagnosticPrinter::KeepOutput() {
    // Under strict, two notes keep the output, while a single warning drops it, including the one
    // for a forced binary source.
    return !refused_ && !refusedEmpty_ && !(settings_.strict && warnings_ + errors_ > 0);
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

void ReportFinding(const std::string& fileName, const Diagnostic& finding) {
    WriteError(FormatDiagnostic(fileName, finding) + "\n");
}

}  // namespace pluconv::cli
