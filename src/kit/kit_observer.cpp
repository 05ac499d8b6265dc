/*
 * Counts a conversion's findings by severity, passes them to the host's callback and decides
 * whether the output is kept. Finished may add a refusal of an empty result, but not when
 * KeepOutput already says no. Once a binary source is refused, later findings are neither counted
 * nor passed on.
 */
#include "kit/kit_observer.h"

#include "base/empty_result.h"
#include "kit/kit_callback.h"

namespace pluconv::kit {

void KitObserver::Report(const Diagnostic& d) {
    if (refused_) return;  // the refusal says it all
    // Lowered to a warning, the finding still makes KeepOutput false under strict.
    const bool forcedBinary = d.kind == DiagnosticKind::kBinarySource && forcedByHost_;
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
    // Kept for NothingConvertedReason.
    if (!firstFinding_ && severity != Severity::kNote && d.line > 0) firstFinding_ = d;
    const bool aboutOutput =
        d.kind == DiagnosticKind::kFileFailed && d.file == DiagnosticFile::kOutput;
    const std::string& path = aboutOutput ? outputPath_ : inputPath_;
    // The finding is counted by now, but the callback is skipped: the refusal is told through the
    // failed path and reason.
    if (d.kind == DiagnosticKind::kBinarySource && !options_.force) {
        refused_ = true;
        failedPath_ = path;
        failedReason_ = kBinarySourceRefusal;
        failedOperation_ = "";
        return;
    }
    if (severity == Severity::kError) {
        // Each error overwrites the one before, so the last one stands.
        failedPath_ = path;
        failedReason_ = d.Text();
        failedOperation_ = d.kind == DiagnosticKind::kFileFailed ? d.operation : "";
    }
    HostCallback(options_.onDiagnostic, options_.user).Tell(d, severity, path);
}

bool KitObserver::KeepOutput() {
    return !refused_ && !refusedEmpty_ && !(options_.strict && warnings_ + errors_ > 0);
}

void KitObserver::Finished(const ConversionSummary& summary) {
    summary_ = summary;
    // A conversion stopped already says why.
    if (summary.empty && !options_.allowEmpty && KeepOutput()) refusedEmpty_ = true;
}

std::string KitObserver::NothingConvertedReason() const {
    return NothingConverted(summary_, firstFinding_);
}

}  // namespace pluconv::kit
