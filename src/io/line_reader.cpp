#include "io/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pluconv {
namespace {

// A small file is read in one buffer that the allocator keeps from call to
// call; a large one in reads of a quarter MiB, the buffer doubling to that
// at each read that fills it.
constexpr std::size_t kInitialBufferSize = 32 * 1024;
constexpr std::size_t kReadSize = 256 * 1024;
// The longest line with its CR LF: a buffer that full without an LF holds a
// line too long.
constexpr std::size_t kMaxBufferSize = LineReader::kMaxLineLength + 2;

}  // namespace

LineReader::LineReader(InputFile& file)
    : file_(file), buffer_(new char[kInitialBufferSize]), capacity_(kInitialBufferSize) {}

bool LineReader::NextAfterRefill(SourceLine& line) {
    for (;;) {
        if (atEnd_) {
            if (begin_ == end_) return false;
            ++lineNumber_;
            if (end_ - begin_ > kMaxLineLength) return Fail(Failure::kLineTooLong);
            line = {std::string_view(buffer_.get() + begin_, end_ - begin_), false};
            begin_ = end_;
            return true;
        }
        const std::size_t scanned = end_ - begin_;
        if (!Refill()) return false;
        const void* lf =
            std::memchr(buffer_.get() + begin_ + scanned, '\n', end_ - begin_ - scanned);
        if (lf != nullptr) return Next(line);
    }
}

// Moves the unread part to the front, grows the buffer when one line fills
// it, and reads more.
bool LineReader::Refill() {
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_) {
        if (capacity_ == kMaxBufferSize) {
            ++lineNumber_;
            return Fail(Failure::kLineTooLong);
        }
        Grow();
    } else if (filledLastRead_ && capacity_ < kReadSize) {
        Grow();
    }
    const std::size_t asked = capacity_ - end_;
    const std::ptrdiff_t n = file_.Read(buffer_.get() + end_, asked);
    if (n < 0) return Fail(Failure::kRead);
    if (n == 0) atEnd_ = true;
    filledLastRead_ = static_cast<std::size_t>(n) == asked;
    end_ += static_cast<std::size_t>(n);
    return true;
}

void LineReader::Grow() {
    capacity_ = std::min(capacity_ * 2, kMaxBufferSize);
    std::unique_ptr<char[]> grown(new char[capacity_]);
    std::memcpy(grown.get(), buffer_.get(), end_);
    buffer_ = std::move(grown);
}

bool LineReader::Fail(Failure failure) {
    atEnd_ = true;
    begin_ = end_;
    failure_ = failure;
    failedLooking_ = lookingAhead_;
    return false;
}

std::string LinesAhead::Unread() const {
    return (all ? "" : "at least ") + std::to_string(nonEmpty) +
           (nonEmpty == 1 ? " more line is" : " more lines are") + " not read";
}

void LinesAhead::AddValues(DiagnosticValues& values) const {
    values.push_back({"more", std::to_string(nonEmpty)});
    values.push_back({"all", all ? "yes" : "no"});
}

LinesAhead CountLinesAhead(LineReader& reader, std::size_t byteLimit) {
    reader.OnlyLookFromHere();
    LinesAhead ahead;
    std::size_t bytes = 0;
    for (SourceLine line; bytes < byteLimit;) {
        if (!reader.Next(line)) {
            // A line too long is one more, and the count cannot go past it.
            if (reader.HowItFailed() == LineReader::Failure::kLineTooLong) ++ahead.nonEmpty;
            ahead.all = reader.HowItFailed() == LineReader::Failure::kNone;
            return ahead;
        }
        bytes += line.text.size() + 1;
        if (!line.text.empty()) ++ahead.nonEmpty;
    }
    ahead.all = false;
    return ahead;
}

}  // namespace pluconv
