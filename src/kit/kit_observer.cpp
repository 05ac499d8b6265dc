#include "kit/kit_observer.h"

namespace pluconv::kit {

void KitObserver::Report(const Diagnostic& d) {
    if (refused_) return;  // the refusal says it all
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
    const bool aboutOutput =
        d.kind == DiagnosticKind::kFileFailed && d.file == DiagnosticFile::kOutput;
    const std::string& path = aboutOutput ? outputPath_ : inputPath_;
    if (d.kind == DiagnosticKind::kBinarySource && !options_.force) {
        refused_ = true;
        failedPath_ = path;
        failedReason_ = kBinarySourceRefusal;
        failedOperation_ = "";
        return;
    }
    const std::string text = d.Text();
    if (severity == Severity::kError) {
        failedPath_ = path;
        failedReason_ = text;
        failedOperation_ = d.kind == DiagnosticKind::kFileFailed ? d.operation : "";
    }
    if (options_.onDiagnostic == nullptr) return;
    pluconv_diagnostic given;
    given.severity = static_cast<int>(severity);
    given.kind = static_cast<int>(d.kind);
    given.kind_name = KindName(d.kind);
    given.line = static_cast<std::size_t>(d.line);
    given.column = static_cast<std::size_t>(d.column);
    given.offset = static_cast<std::size_t>(d.offset);
    given.field = d.field.c_str();
    given.message = text.c_str();
    given.path = path.c_str();
    options_.onDiagnostic(&given, options_.user);
}

bool KitObserver::KeepOutput() {
    return !refused_ && !(options_.strict && warnings_ + errors_ > 0);
}

}  // namespace pluconv::kit
