#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pluconv {

// What a conversion can tell about its input beyond the result code.
enum class DiagnosticKind {
    kTooFewCommas,      // a PLU line of fewer than 13 commas, skipped
    kFieldStoppedScan,  // a field the scan could not read to its end
    kNumberCut,         // a number cut or saturated to its field
    kTextCut,           // a text cut to its width
    kDCommandArgument,  // a D command argument that is neither A/a nor a plain number
    kInputEndedEarly,   // an empty or stop line with more lines after it
    kReadBackStopped,   // scale text read back up to a line of another length
    kByteOrderMark,     // the input starts with a UTF-8 or UTF-16 byte-order mark
    kBinarySource,      // the input starts with the binary PLU magic
    kRepeatedPlu,       // a PLU number that an earlier article of the file has
    kEncoding,          // invalid UTF-8, or a character Windows-1251 cannot hold
    kFileFailed,        // a file could not be opened, read or written
    kLineTooLong,       // a line longer than the reader takes: the conversion fails
    kBinaryStructure,   // a binary PLU file off its layout: reading stops there
    kBinaryContent,     // a binary PLU record's content the converter never writes
    kBinaryLoss,        // a binary PLU record that source text cannot give back
    kScaleTextField,    // a field of a scale-text line other than the conversion writes
    kScaleTextLine,     // a scale-text line of a length no line of its kind has
    kScaleTextPairing,  // a 207 line without its 208 line, or a 208 line alone
    kScaleTextLineEnd,  // a scale-text line that does not end in CR LF
    kStaleTemporary,    // a temporary file that a conversion left behind, removed
    // Spreadsheet rows (CSV):
    kRequiredColumn,    // the header has no `pluno` or no `price` column: the conversion fails
    kColumnMissing,     // the header has no column for a field, which reads 0
    kColumnUnknown,     // a header cell names no field, or one named before: ignored
    kUnclosedQuote,     // a quoted cell the input ends in: the conversion fails
    kLineEndInQuotes,   // a line end inside a quoted cell, read as a space
    kRowLength,         // a row of fewer or more cells than the header
    kCellNotNumber,     // a numeric cell that is not a plain number
    kCellFormatted,     // a number with thousands separators or a currency, read without them
    kItemCodeExponent,  // an item code in scientific notation: the conversion fails
    kCommandIgnored,    // a command the conversion has none of, or no D command: skipped
    kTextComma,         // a text holding a comma, which a source line it goes to ends at
    kTextDropped,       // text after a 14th comma, which no output holds
    kControlByte,       // a control byte in a text, written to the scale as it is
    kValueChanged,      // a decimal that single precision stores as another value
    kSpaceInNumber,     // white space inside or around a number, which the scan reads past
    kUtf8Recognised,    // a source taken as UTF-8, by its mark or its first line above ASCII
};

enum class Severity { kNote, kWarning, kError };

// Where the findings of a kind are: a line and column of a text, a byte
// offset of a binary PLU file, or a file as a whole.
enum class Place { kLineColumn, kOffset, kFile };

// What every kind is, in the order of DiagnosticKind: the list that a
// structured output, an API or a table of translated messages builds on.
struct KindInfo {
    DiagnosticKind kind;
    const char* name;  // short and stable: "too-few-commas"
    Severity severity;
    Place place;
};

std::span<const KindInfo> DiagnosticKinds();
Severity SeverityOf(DiagnosticKind kind);
const char* SeverityName(Severity severity);
const char* KindName(DiagnosticKind kind);
Place PlaceOf(DiagnosticKind kind);

enum class DiagnosticFile { kInput, kOutput };

// A value that a message names, for a reader that words the message in a
// language of its own: a name stable per kind ("commas") and its text.
// A name may repeat ("reason" once per reason).
struct DiagnosticValue {
    const char* name;
    std::string text;
    bool operator==(const DiagnosticValue&) const = default;
};
using DiagnosticValues = std::vector<DiagnosticValue>;

// One finding of a conversion, a reader or a checker. Its text is either a
// field's, "FIELD: expected EXPECTED, found FOUND", or `message` when
// `field` is empty.
struct Diagnostic {
    DiagnosticKind kind;
    DiagnosticFile file = DiagnosticFile::kInput;  // lines are always the input's
    std::uint64_t line = 0;      // 1-based; 0 when it concerns the file as a whole
    std::uint64_t column = 0;    // 1-based byte column; 0 with line 0
    std::string message{};       // ASCII; for kFileFailed the system's error text
    const char* operation = "";  // kFileFailed: "open", "read", "create", "write" or "replace"
    std::uint64_t offset = 0;    // Place::kOffset: of the byte found
    std::string field{};         // "block header: count"
    std::string expected{};      // "1 to 8"
    std::string found{};         // "9"
    DiagnosticValues values{};   // what the message says, each value on its own

    std::string Text() const;

    friend bool operator==(const Diagnostic& a, const Diagnostic& b);
};

// A finding of a binary PLU file at `offset`.
Diagnostic BinaryFinding(DiagnosticKind kind, std::uint64_t offset, std::string field,
                         std::string expected, std::string found);

// Where a finding is, as its message starts: "12:5", "offset 1234", or
// empty for a file as a whole.
std::string PlaceText(const Diagnostic& diagnostic);

// "PLACE: TEXT", or the text alone for a file as a whole.
std::string PlacedText(const Diagnostic& diagnostic);

// The one line the tool shows for a finding of the file named `fileName`,
// without the line end: "NAME:LINE:COL: SEVERITY: TEXT",
// "NAME: offset N: SEVERITY: TEXT", or "NAME: TEXT" for a file as a whole.
std::string FormatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic);
// The same line appended to `text`, which a caller that shows many keeps.
void AppendDiagnostic(std::string& text, std::string_view fileName, const Diagnostic& diagnostic);

// Counts of one conversion, given to the observer at its end.
struct ConversionSummary {
    std::uint64_t linesRead = 0;
    std::uint64_t articles = 0;
    std::uint64_t commands = 0;
    std::uint64_t skipped = 0;  // lines that gave no output
    // From an input of at least one byte, an output of no record and no
    // line: a binary file of the magic alone, or a text of nothing.
    bool empty = false;
};

// Receives a conversion's diagnostics. Borrowed by the converter, like its
// paths; a conversion without one does no diagnostic work at all.
class DiagnosticObserver {
public:
    virtual ~DiagnosticObserver() = default;
    virtual void Report(const Diagnostic& diagnostic) = 0;
    // Asked after each report and after Finished(): false stops the
    // conversion and drops its output.
    virtual bool KeepOutput() { return true; }
    virtual void Finished(const ConversionSummary& /*summary*/) {}
};

// What a conversion reports through: a null observer costs one pointer
// test per report and builds no message.
class Diagnostics {
public:
    explicit Diagnostics(DiagnosticObserver* observer) : observer_(observer) {}

    explicit operator bool() const { return observer_ != nullptr; }
    bool Stopped() const { return stopped_; }

    void Report(DiagnosticKind kind, std::uint64_t line, std::size_t column, std::string message,
                DiagnosticValues values = {});
    void ReportFileFailed(DiagnosticFile file, const char* operation, std::string reason);
    // A stale temporary file `name`, beside the output, was removed.
    void ReportStaleTemporary(std::string_view name);
    void Finish(const ConversionSummary& summary);

private:
    void Deliver(const Diagnostic& diagnostic);

    DiagnosticObserver* observer_;
    bool stopped_ = false;
};

}  // namespace pluconv
