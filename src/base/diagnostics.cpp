/*
 * Classifies the findings of a conversion, words them and hands them to an observer. One table
 * gives each kind its name, severity and place, and the text functions choose a message's layout
 * by that place, so a finding itself carries only its kind. The report methods return at once when
 * there is no observer; otherwise they build the finding and pass it through one delivery step.
 * That step asks the observer whether to go on and keeps a refusal in a flag, which the conversion
 * has to poll, since nothing here interrupts it.
 */
#include "base/diagnostics.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

namespace pluconv {
namespace {

using K = DiagnosticKind;
using S = Severity;
using P = Place;

// What a user must act on: a line dropped or a value changed is a warning at
// least; a text cut to its width is usually expected.
constexpr KindInfo kKinds[] = {
    {K::kTooFewCommas, "too-few-commas", S::kWarning, P::kLineColumn},
    {K::kFieldStoppedScan, "field-stopped-scan", S::kWarning, P::kLineColumn},
    {K::kNumberCut, "number-cut", S::kWarning, P::kLineColumn},
    {K::kTextCut, "text-cut", S::kNote, P::kLineColumn},
    {K::kDCommandArgument, "d-command-argument", S::kWarning, P::kLineColumn},
    {K::kInputEndedEarly, "input-ended-early", S::kWarning, P::kLineColumn},
    {K::kReadBackStopped, "read-back-stopped", S::kWarning, P::kLineColumn},
    {K::kByteOrderMark, "byte-order-mark", S::kWarning, P::kLineColumn},
    {K::kBinarySource, "binary-source", S::kError, P::kLineColumn},
    {K::kRepeatedPlu, "repeated-plu", S::kWarning, P::kLineColumn},
    {K::kEncoding, "encoding", S::kWarning, P::kLineColumn},
    {K::kFileFailed, "file-failed", S::kError, P::kFile},
    {K::kLineTooLong, "line-too-long", S::kError, P::kLineColumn},
    {K::kBinaryStructure, "binary-structure", S::kError, P::kOffset},
    {K::kBinaryContent, "binary-content", S::kWarning, P::kOffset},
    {K::kBinaryLoss, "binary-loss", S::kWarning, P::kOffset},
    {K::kScaleTextField, "scale-text-field", S::kError, P::kLineColumn},
    {K::kScaleTextLine, "scale-text-line", S::kError, P::kLineColumn},
    {K::kScaleTextPairing, "scale-text-pairing", S::kError, P::kLineColumn},
    {K::kScaleTextLineEnd, "scale-text-line-end", S::kWarning, P::kLineColumn},
    {K::kStaleTemporary, "stale-temporary", S::kNote, P::kFile},
    {K::kRequiredColumn, "required-column", S::kError, P::kLineColumn},
    {K::kColumnMissing, "column-missing", S::kWarning, P::kLineColumn},
    {K::kColumnUnknown, "column-unknown", S::kWarning, P::kLineColumn},
    {K::kUnclosedQuote, "unclosed-quote", S::kError, P::kLineColumn},
    {K::kLineEndInQuotes, "line-end-in-quotes", S::kWarning, P::kLineColumn},
    {K::kRowLength, "row-length", S::kWarning, P::kLineColumn},
    {K::kCellNotNumber, "cell-not-number", S::kWarning, P::kLineColumn},
    {K::kCellFormatted, "cell-formatted", S::kNote, P::kLineColumn},
    {K::kItemCodeExponent, "item-code-exponent", S::kError, P::kLineColumn},
    {K::kCommandIgnored, "command-ignored", S::kWarning, P::kLineColumn},
    {K::kTextComma, "text-comma", S::kWarning, P::kLineColumn},
    {K::kTextDropped, "text-dropped", S::kWarning, P::kLineColumn},
    {K::kControlByte, "control-byte", S::kWarning, P::kLineColumn},
    {K::kValueChanged, "value-changed", S::kWarning, P::kLineColumn},
    {K::kSpaceInNumber, "space-in-number", S::kNote, P::kLineColumn},
    {K::kUtf8Recognised, "utf-8-recognised", S::kNote, P::kLineColumn},
};

// The table is looked up by the enum's value, so it must hold every kind
// once, in the enum's order.
constexpr bool InEnumOrder() {
    // Row i must hold the kind of value i: kNumberCut, of value 2, belongs at index 2. A swapped,
    // repeated or left-out row shifts a value off its index and fails the build.
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
    return true;
}
static_assert(InEnumOrder(), "kKinds lists every DiagnosticKind once, in the enum's order");
// The order check passes a table that merely lacks its last rows, so this one ties the row count
// to the last kind. A kind added at the enum's end must be named here too, or lookups of it would
// read past the table unnoticed.
static_assert(static_cast<std::size_t>(K::kUtf8Recognised) + 1 == std::size(kKinds),
              "kKinds ends with the enum's last kind");

const KindInfo& InfoOf(DiagnosticKind kind) {
    // The index is not checked at run time: `kind` must be one of the enum's named values.
    return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace

std::span<const KindInfo> DiagnosticKinds() {
    // The span views a table of static storage, so it stays valid for the whole run.
    return kKinds;
}

Severity SeverityOf(DiagnosticKind kind) {
    return InfoOf(kind).severity;
}

const char* KindName(DiagnosticKind kind) {
    return InfoOf(kind).name;
}

Place PlaceOf(DiagnosticKind kind) {
    return InfoOf(kind).place;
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
    // Reached only by a value outside the enum, which then reads as the gravest severity.
    return "error";
}

std::string Diagnostic::Text() const {
    if (field.empty()) return message;
    return field + ": expected " + expected + ", found " + found;
}

bool operator==(const Diagnostic& a, const Diagnostic& b) {
    // `operation` is a plain pointer, so it is compared as text: two equal words at different
    // addresses must count as equal. It must not be null, which its default "" ensures.
    return a.kind == b.kind && a.file == b.file && a.line == b.line && a.column == b.column &&
           a.message == b.message && std::string_view(a.operation) == b.operation &&
           a.offset == b.offset && a.field == b.field && a.expected == b.expected &&
           a.found == b.found && a.values == b.values;
}

Diagnostic BinaryFinding(DiagnosticKind kind, std::uint64_t offset, std::string field,
                         std::string expected, std::string found) {
    // Line and column stay 0, so `kind` should be one placed by offset; any kind placed by line
    // and column would show as "0:0".
    Diagnostic d{.kind = kind};
    d.offset = offset;
    d.field = std::move(field);
    d.expected = std::move(expected);
    d.found = std::move(found);
    return d;
}

std::string PlaceText(const Diagnostic& d) {
    switch (PlaceOf(d.kind)) {
        case Place::kLineColumn:
            return std::to_string(d.line) + ":" + std::to_string(d.column);
        case Place::kOffset:
            return "offset " + std::to_string(d.offset);
        case Place::kFile:
            break;
    }
    return {};
}

std::string PlacedText(const Diagnostic& d) {
    // The place of a whole file is empty, and without this test its text would start with a bare
    // ": ".
    if (PlaceOf(d.kind) == Place::kFile) return d.Text();
    return PlaceText(d) + ": " + d.Text();
}

namespace {

// The number's digits, written into `digits`.
std::string_view PutNumber(std::array<char, 20>& digits, std::uint64_t number) {
    // Twenty characters hold the largest 64-bit number, 18446744073709551615, so the conversion
    // cannot run out of room. The result views `digits`, which must outlive it.
    const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

// The pieces appended with one growth of `text`.
template <typename... Pieces>
void AppendPieces(std::string& text, const Pieces&... pieces) {
    // The old length is kept as an index because the resize may move the buffer. For the same
    // reason no piece may view `text` itself.
    const std::size_t at = text.size();
    text.resize(at + (std::string_view(pieces).size() + ...));
    char* out = text.data() + at;
    // Each call moves `out` past its piece, and the comma fold below runs left to right, so the
    // pieces land in argument order and end exactly at the new size.
    const auto put = [&out](std::string_view piece) {
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    };
    (put(pieces), ...);
}

void AppendText(std::string& text, const Diagnostic& d) {
    // Gives the same wording as Diagnostic::Text() without its temporary strings; a change to one
    // must be made in the other.
    if (d.field.empty())
        text += d.message;
    else
        AppendPieces(text, d.field, ": expected ", d.expected, ", found ", d.found);
}

// Room for the place, the severity and the line end a printer adds.
constexpr std::size_t kFormatRoom = 64;

}  // namespace

std::string FormatDiagnostic(std::string_view fileName, const Diagnostic& d) {
    std::string text;
    // Only an estimate that saves regrowth: a line that needs more still comes out whole.
    text.reserve(fileName.size() + kFormatRoom + d.message.size() + d.field.size() +
                 d.expected.size() + d.found.size());
    AppendDiagnostic(text, fileName, d);
    return text;
}

void AppendDiagnostic(std::string& text, std::string_view fileName, const Diagnostic& d) {
    const std::string_view severity = SeverityName(SeverityOf(d.kind));
    // Two buffers, because both numbers are views read in the same call: with one, writing the
    // column would overwrite the line's digits.
    std::array<char, 20> first;
    std::array<char, 20> second;
    switch (PlaceOf(d.kind)) {
        case Place::kLineColumn:
            AppendPieces(text, fileName, ":", PutNumber(first, d.line), ":",
                         PutNumber(second, d.column), ": ", severity, ": ");
            break;
        case Place::kOffset:
            AppendPieces(text, fileName, ": offset ", PutNumber(first, d.offset), ": ", severity,
                         ": ");
            break;
        case Place::kFile:
            AppendPieces(text, fileName, ": ");
            break;
    }
    AppendText(text, d);
}

void Diagnostics::Report(DiagnosticKind kind, std::uint64_t line, std::size_t column,
                         std::string message, DiagnosticValues values) {
    // The arguments are already built by this point, so a caller saves that work only by testing
    // the object's bool conversion first.
    if (observer_ == nullptr) return;
    Deliver({.kind = kind,
             .line = line,
             .column = column,
             .message = std::move(message),
             .values = std::move(values)});
}

void Diagnostics::ReportFileFailed(DiagnosticFile file, const char* operation, std::string reason) {
    if (observer_ == nullptr) return;
    // `reason` is copied here before the next statement moves it into the message; the other way
    // round, the value could be left empty. `operation` is kept as a pointer, so its text must
    // outlive the finding.
    DiagnosticValues values{{"operation", operation}, {"reason", reason}};
    Deliver({.kind = DiagnosticKind::kFileFailed,
             .file = file,
             .message = std::move(reason),
             .operation = operation,
             .values = std::move(values)});
}

void Diagnostics::ReportStaleTemporary(std::string_view name) {
    if (observer_ == nullptr) return;
    Deliver({.kind = DiagnosticKind::kStaleTemporary,
             .file = DiagnosticFile::kOutput,
             .message = "removed " + std::string(name) +
                        " beside it, a temporary file of a conversion that never finished",
             .values = {{"name", std::string(name)}}});
}

// Callers have tested `observer_` for null. The finding is a temporary of theirs, so an observer
// that keeps it must copy it.
void Diagnostics::Deliver(const Diagnostic& diagnostic) {
    observer_->Report(diagnostic);
    // Asked after the report, so the observer can decide by the finding it has just seen. The flag
    // is never cleared: a later true does not resume the conversion. Later reports are still
    // delivered, as no method here tests it.
    if (!observer_->KeepOutput()) stopped_ = true;
}

// The observer gets a last say once it knows the counts, for example to refuse an empty output.
// Stopped() therefore has its final answer only after this call.
void Diagnostics::Finish(const ConversionSummary& summary) {
    if (observer_ == nullptr) return;
    observer_->Finished(summary);
    if (!observer_->KeepOutput()) stopped_ = true;
}

}  // namespace pluconv
