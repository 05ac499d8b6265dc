#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frame/input_file.h"

namespace pluconv {

struct SourceLine {
    std::string_view text;  // without its LF, and without a CR right before it
    bool terminated;        // the line was ended by an LF
};

// Reads an input line by line through one large buffer. A line is returned
// whole however long it is; its text stays valid until the next call.
class LineReader {
public:
    explicit LineReader(InputFile& file);

    // False once the input is used up, or when reading it failed.
    bool Next(SourceLine& line);
    bool Failed() const { return failed_; }
    // Lines returned so far: the number of the last one.
    std::uint64_t LineNumber() const { return lineNumber_; }

private:
    bool Refill();

    InputFile& file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    std::uint64_t lineNumber_ = 0;
};

// The non-empty lines left in the input, counted up to `byteLimit` bytes so
// that a pipe never holds the count up.
struct LinesAhead {
    std::uint64_t nonEmpty = 0;
    bool all = true;  // false when the limit cut the count short
};
LinesAhead CountLinesAhead(LineReader& reader, std::size_t byteLimit);

}  // namespace pluconv
