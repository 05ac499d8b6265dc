/*
 * Splits an input into lines through one buffer whose unread bytes lie between begin_ and end_.
 * Next looks for an LF in that range and calls Refill when it finds none, until a line is complete
 * or the input ends.
 */
#include "frame/line_reader.h"

#include <cstring>

namespace pluconv {
namespace {

constexpr std::size_t kInitialBufferSize = 256 * 1024;

}  // namespace

LineReader::LineReader(InputFile& file) : file_(file), buffer_(kInitialBufferSize) {}

bool LineReader::Next(SourceLine& line) {
    std::size_t searched = begin_;
    for (;;) {
        // Fetched anew each round, because Refill may reallocate the buffer.
        const char* data = buffer_.data();
        const void* lf = std::memchr(data + searched, '\n', end_ - searched);
        if (lf != nullptr) {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
            std::size_t length = at - begin_;
            // The length test keeps an empty line from looking at the byte before its own start.
            // For "ab\r\n" the LF is at 3, and the length drops from 3 to 2.
            if (length > 0 && data[at - 1] == '\r') --length;
            line = {std::string_view(data + begin_, length), true};
            begin_ = at + 1;
            ++lineNumber_;
            return true;
        }
        if (atEnd_) {
            // An input that ends in an LF gives no extra empty line; a last line without one is
            // returned as it stands, even with a CR at its end.
            if (begin_ == end_) return false;
            line = {std::string_view(data + begin_, end_ - begin_), false};
            begin_ = end_;
            ++lineNumber_;
            return true;
        }
        // Kept relative to begin_, since Refill moves the bytes. With begin_ 100 and end_ 160, the
        // search resumes at 60 after the move instead of repeating those 60 bytes.
        const std::size_t scanned = end_ - begin_;
        if (!Refill()) return false;
        searched = begin_ + scanned;
    }
}

// Moves the unread part to the front, grows the buffer when one line fills
// it, and reads more.
bool LineReader::Refill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // A full buffer would make the next read ask for 0 bytes, and its result of 0 would pass for
    // the end of the input.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::ptrdiff_t n = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0) {
        failed_ = true;
        return false;
    }
    if (n == 0) atEnd_ = true;
    end_ += static_cast<std::size_t>(n);
    return true;
}

LinesAhead CountLinesAhead(LineReader& reader, std::size_t byteLimit) {
    LinesAhead ahead;
    std::size_t bytes = 0;
    for (SourceLine line; bytes < byteLimit;) {
        if (!reader.Next(line)) return ahead;
        // The added 1 stands for the LF, so a run of empty lines uses up the limit too.
        bytes += line.text.size() + 1;
        if (!line.text.empty()) ++ahead.nonEmpty;
    }
    ahead.all = false;
    return ahead;
}

}  // namespace pluconv
