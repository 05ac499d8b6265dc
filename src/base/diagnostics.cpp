#include "base/diagnostics.h"

#include <cstdio>

namespace pluconv {
namespace {

struct KindInfo {
    const char* name;
    Severity severity;
};

// What a user must act on: a line dropped or a value changed is a warning at
// least; a text cut to its width is usually expected.
KindInfo InfoOf(DiagnosticKind kind) {
    switch (kind) {
        case DiagnosticKind::kTooFewCommas:
            return {"too-few-commas", Severity::kWarning};
        case DiagnosticKind::kFieldStoppedScan:
            return {"field-stopped-scan", Severity::kWarning};
        case DiagnosticKind::kNumberCut:
            return {"number-cut", Severity::kWarning};
        case DiagnosticKind::kTextCut:
            return {"text-cut", Severity::kNote};
        case DiagnosticKind::kDCommandArgument:
            return {"d-command-argument", Severity::kWarning};
        case DiagnosticKind::kInputEndedEarly:
            return {"input-ended-early", Severity::kWarning};
        case DiagnosticKind::kReadBackStopped:
            return {"read-back-stopped", Severity::kWarning};
        case DiagnosticKind::kByteOrderMark:
            return {"byte-order-mark", Severity::kWarning};
        case DiagnosticKind::kBinarySource:
            return {"binary-source", Severity::kError};
        case DiagnosticKind::kRepeatedPlu:
            return {"repeated-plu", Severity::kWarning};
        case DiagnosticKind::kEncoding:
            return {"encoding", Severity::kWarning};
        case DiagnosticKind::kFileFailed:
            return {"file-failed", Severity::kError};
        case DiagnosticKind::kLineTooLong:
            return {"line-too-long", Severity::kError};
        case DiagnosticKind::kRequiredColumn:
            return {"required-column", Severity::kError};
        case DiagnosticKind::kColumnMissing:
            return {"column-missing", Severity::kWarning};
        case DiagnosticKind::kColumnUnknown:
            return {"column-unknown", Severity::kWarning};
        case DiagnosticKind::kUnclosedQuote:
            return {"unclosed-quote", Severity::kError};
        case DiagnosticKind::kLineEndInQuotes:
            return {"line-end-in-quotes", Severity::kWarning};
        case DiagnosticKind::kRowLength:
            return {"row-length", Severity::kWarning};
        case DiagnosticKind::kCellNotNumber:
            return {"cell-not-number", Severity::kWarning};
        case DiagnosticKind::kCellFormatted:
            return {"cell-formatted", Severity::kNote};
        case DiagnosticKind::kItemCodeExponent:
            return {"item-code-exponent", Severity::kError};
        case DiagnosticKind::kCommandIgnored:
            return {"command-ignored", Severity::kWarning};
        case DiagnosticKind::kTextComma:
            return {"text-comma", Severity::kWarning};
    }
    return {"unknown", Severity::kError};
}

}  // namespace

Severity SeverityOf(DiagnosticKind kind) {
    return InfoOf(kind).severity;
}

const char* KindName(DiagnosticKind kind) {
    return InfoOf(kind).name;
}

const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::kNote:
            return "note";
        case Severity::kWarning:
            return "warning";
        case Severity::kError:
            return "error";
    }
    return "error";
}

void Diagnostics::Report(DiagnosticKind kind, std::uint64_t line, std::size_t column,
                         std::string message) {
    if (observer_ == nullptr) return;
    Deliver({kind, DiagnosticFile::kInput, line, column, std::move(message), ""});
}

void Diagnostics::ReportFileFailed(DiagnosticFile file, const char* operation, std::string reason) {
    if (observer_ == nullptr) return;
    Deliver({DiagnosticKind::kFileFailed, file, 0, 0, std::move(reason), operation});
}

void Diagnostics::Deliver(const Diagnostic& diagnostic) {
    observer_->Report(diagnostic);
    if (!observer_->KeepOutput()) stopped_ = true;
}

void Diagnostics::Finish(const ConversionSummary& summary) {
    if (observer_ != nullptr) observer_->Finished(summary);
}

std::string QuotedByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') return "'\\t'";
    if (c == '\r') return "'\\r'";
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    char text[8];
    std::snprintf(text, sizeof text, "'\\x%02X'", byte);
    return text;
}

}  // namespace pluconv
