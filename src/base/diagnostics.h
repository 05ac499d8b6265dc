#pragma once

#include <cstddef>
#include <cstdint>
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
};

enum class Severity { kNote, kWarning, kError };

Severity SeverityOf(DiagnosticKind kind);
const char* SeverityName(Severity severity);
// A short stable name ("too-few-commas"), for structured output.
const char* KindName(DiagnosticKind kind);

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

struct Diagnostic {
    DiagnosticKind kind;
    DiagnosticFile file;      // the file it is about; lines are always the input's
    std::uint64_t line;       // 1-based; 0 when it concerns the file as a whole
    std::size_t column;       // 1-based byte column; 0 with line 0
    std::string message;      // ASCII; for kFileFailed the system's error text
    const char* operation;    // kFileFailed: "open", "read", "create", "write" or "replace"
    DiagnosticValues values;  // what the message says, each value on its own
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

    void Report(DiagnosticKind kind, std::uint64_t line, std::size_t column, std::string message,
                DiagnosticValues values = {});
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
