#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/input_file.h"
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
    bool Next(SourceLine& line);
    // Reading failed before the reader only looked.
    bool Failed() const { return failure_ != Failure::kNone && !failedLooking_; }
    Failure HowItFailed() const { return failure_; }
    // Lines returned so far: the number of the last one, or of the line too long.
    std::uint64_t LineNumber() const { return lineNumber_; }

    // The lines from here on are only looked at, past the end of what the
    // conversion reads: a failure to read them ends them and fails nothing.
    void OnlyLookFromHere() { lookingAhead_ = true; }

private:
    bool Refill();
    bool Fail(Failure failure);

    InputFile& file_;
    std::vector<char> buffer_;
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
};
constexpr std::size_t kLinesAheadLimit = 1024 * 1024;
LinesAhead CountLinesAhead(LineReader& reader, std::size_t byteLimit = kLinesAheadLimit);

}  // namespace pluconv
