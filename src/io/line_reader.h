#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "io/input_file.h"
#include "pluconv.h"

namespace pluconv {

struct SourceLine {
    std::string_view text;  // without its LF, and without a CR right before it
    bool terminated;        // the line was ended by an LF
};

// Reads an input line by line through one buffer, in bounded memory: a line
// of up to kMaxLineLength bytes is returned whole, a longer one ends the
// reading as a failure. A line's text stays valid until the next call.
class LineReader {
public:
    static constexpr std::size_t kMaxLineLength = PLUCONV_MAX_LINE_LENGTH;

    enum class Failure { kNone, kRead, kLineTooLong };

    explicit LineReader(InputFile& file);

    // False once the input is used up, or when reading it failed.
    bool Next(SourceLine& line) {
        // Inline for the line that is whole in the buffer, as nearly all are.
        const char* const data = buffer_.get();
        const void* lf = std::memchr(data + begin_, '\n', end_ - begin_);
        if (lf == nullptr) return NextAfterRefill(line);
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
        std::size_t length = at - begin_;
        if (length > 0 && data[at - 1] == '\r') --length;
        ++lineNumber_;
        if (length > kMaxLineLength) return Fail(Failure::kLineTooLong);
        line = {std::string_view(data + begin_, length), true};
        begin_ = at + 1;
        return true;
    }
    // Reading failed before the reader only looked.
    bool Failed() const { return failure_ != Failure::kNone && !failedLooking_; }
    Failure HowItFailed() const { return failure_; }
    // Lines returned so far: the number of the last one, or of the line too long.
    std::uint64_t LineNumber() const { return lineNumber_; }

    // The lines from here on are only looked at, past the end of what the
    // conversion reads: a failure to read them ends them and fails nothing.
    void OnlyLookFromHere() { lookingAhead_ = true; }

private:
    // Next() for a line that is not whole in the buffer, or the last one.
    bool NextAfterRefill(SourceLine& line);
    bool Refill();
    bool Fail(Failure failure);
    void Grow();

    InputFile& file_;
    // Never zeroed, so that a small input touches only the pages it fills.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    bool filledLastRead_ = false;  // the input may be large: read more at a time
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool lookingAhead_ = false;
    bool failedLooking_ = false;
    Failure failure_ = Failure::kNone;
    std::uint64_t lineNumber_ = 0;
};

// The non-empty lines left in the input, counted up to `byteLimit` bytes so
// that a pipe never holds the count up. The reader only looks from then on.
struct LinesAhead {
    std::uint64_t nonEmpty = 0;
    bool all = true;  // false when the limit cut the count short

    // "3 more lines are not read", "at least 3 ..." when the count was cut short.
    std::string Unread() const;
    // The same as values: "more" (the count) and "all" ("yes" or "no").
    void AddValues(DiagnosticValues& values) const;
};
constexpr std::size_t kLinesAheadLimit = 1024 * 1024;
LinesAhead CountLinesAhead(LineReader& reader, std::size_t byteLimit = kLinesAheadLimit);

}  // namespace pluconv
