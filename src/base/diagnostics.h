#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
};

enum class Severity { kNote, kWarning, kError };

Severity SeverityOf(DiagnosticKind kind);
const char* SeverityName(Severity severity);
// A short stable name ("too-few-commas"), for structured output.
const char* KindName(DiagnosticKind kind);

enum class DiagnosticFile { kInput, kOutput };

struct Diagnostic {
    DiagnosticKind kind;
    DiagnosticFile file;    // the file it is about; lines are always the input's
    std::uint64_t line;     // 1-based; 0 when it concerns the file as a whole
    std::size_t column;     // 1-based byte column; 0 with line 0
    std::string message;    // ASCII; for kFileFailed the system's error text
    const char* operation;  // kFileFailed: "open", "read", "create", "write" or "replace"
};

// Counts of one conversion, given to the observer at its end.
struct ConversionSummary {
    std::uint64_t linesRead = 0;
    std::uint64_t articles = 0;
    std::uint64_t commands = 0;
    std::uint64_t skipped = 0;  // lines that gave no output
};

// Receives a conversion's diagnostics. Borrowed by the converter, like its
// paths; a conversion without one does no diagnostic work at all.
class DiagnosticObserver {
public:
    virtual ~DiagnosticObserver() = default;
    virtual void Report(const Diagnostic& diagnostic) = 0;
    // Asked after each report: false stops the conversion and drops its output.
    virtual bool KeepOutput() { return true; }
    virtual void Finished(const ConversionSummary& /*summary*/) {}
};

// A conversion's side of the channel: cheap to test, and silent when no
// observer is attached.
class Diagnostics {
public:
    explicit Diagnostics(DiagnosticObserver* observer) : observer_(observer) {}

    explicit operator bool() const { return observer_ != nullptr; }
    bool Stopped() const { return stopped_; }

    void Report(DiagnosticKind kind, std::uint64_t line, std::size_t column, std::string message);
    void ReportFileFailed(DiagnosticFile file, const char* operation, std::string reason);
    void Finish(const ConversionSummary& summary);

private:
    void Deliver(const Diagnostic& diagnostic);

    DiagnosticObserver* observer_;
    bool stopped_ = false;
};

// A byte as a message shows it: 'A', ' ', '\t', '\xE9'.
std::string QuotedByte(char c);

}  // namespace pluconv
