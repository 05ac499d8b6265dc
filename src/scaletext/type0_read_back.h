#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/diagnostics.h"

namespace pluconv {

// The lines of type-0 scale text that read back into source lines, told
// apart by record type, operation and length.
enum class ReadBackKind {
    kArticle207,   // "0002070000", 107 characters
    kArticle208,   // "0002080000", 47
    kCommand207,   // "0002070001" or "0002070008", the number, 23 spaces
    kCommand208,   // "0002080001" or "0002080008", the number
    kPassThrough,  // "0002600000", at least 895 characters
    kKeyword,      // REPEAT_TRS
    kOther,        // a line type 0 does not write
};

struct ReadBackLine {
    ReadBackKind kind = ReadBackKind::kOther;
    bool allPlus = false;     // a command of operation 8
    std::string_view number;  // of a record line: its PLU number as written, any width
};

// `start` is the line, or at least its first 108 characters of a longer
// one; `length` the whole line's, without its line end.
ReadBackLine ClassifyReadBackLine(std::string_view start, std::uint64_t length);

// The value of a command's number ("%06d" of a 32-bit one: "-00005").
std::optional<std::int32_t> CommandNumber(std::string_view number);

// The source line a command pair reads back as: "D:A" or "D:n".
std::string CommandSourceLine(const ReadBackLine& command);

// A pass-through line as read back: without the spaces it was filled with,
// and so without its own trailing spaces too.
std::string_view PassThroughSourceLine(std::string_view line);

// Follows the pairs of 207 and 208 lines line by line, and tells where the
// read-back stops: at a line type 0 does not write, a 208 line that does not
// repeat its 207 line's operation and number, a 207 line without a line
// end (it can have no 208 line), or the end of the file after a 207 line.
class Type0ReadBack {
public:
    enum class Step {
        kWaits,    // a 207 line, waiting for its 208 line
        kArticle,  // a 208 line completes an article
        kCommand,  // a 208 line completes a command
        kCopy,     // a pass-through or keyword line
        kStop,
    };

    Step Take(const ReadBackLine& line, std::uint64_t lineNumber, std::uint64_t length,
              bool terminated);
    // The read-back stops at the end of the file; true when a 207 line waits.
    bool EndsWaiting() const { return waiting_; }
    std::uint64_t WaitingLine() const { return waiting_ ? waitingLine_ : 0; }
    // "article" or "command", of the 207 line that waits.
    const char* WaitingRecord() const {
        return waiting_ && waitingKind_ == ReadBackKind::kCommand207 ? "command" : "article";
    }

    // What the line it stopped at is: "a line of 190 characters that type 0
    // does not write".
    const std::string& StopReason() const { return reason_; }
    // The same as values, for a reader that words it itself: "stop" names
    // the case, with "length", "record" and "at" (a line number) as it has them.
    const DiagnosticValues& StopValues() const { return values_; }

    // "-2147483648": the longest number "%06d" writes of a 32-bit one.
    static constexpr std::size_t kLongestNumber = 11;

private:
    Step Stop(std::string reason, DiagnosticValues values);
    Step StopAtPartner(bool partner, std::uint64_t length);
    Step StopAtLine(const ReadBackLine& line, std::uint64_t length);
    std::string_view WaitingNumber() const { return {waitingNumber_, waitingNumberLength_}; }

    // The 207 line that waits, kept in place rather than in a string: it is
    // taken and dropped on every other line.
    bool waiting_ = false;
    std::uint64_t waitingLine_ = 0;
    ReadBackKind waitingKind_ = ReadBackKind::kOther;
    bool waitingAllPlus_ = false;
    std::size_t waitingNumberLength_ = 0;
    char waitingNumber_[kLongestNumber] = {};
    std::string reason_;
    DiagnosticValues values_;
};

}  // namespace pluconv
