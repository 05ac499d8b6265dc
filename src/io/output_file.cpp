/*
 * Collects written bytes in a buffer and passes them to a file target, standard output, a string
 * or nowhere, as the opening call chose. Writes that do not fit come through WriteThrough(), which
 * grows or empties the buffer. From a set position on, full buffers go to a background thread,
 * which has to finish before the file is repositioned or committed. The first failure is kept,
 * later flushes drop their bytes, and Commit() then abandons the target.
 */
#include "io/output_file.h"

#include <algorithm>
#include <cstring>

namespace pluconv {

OutputFile::~OutputFile() {
    // The thread writes to target_'s file, so it has to end before target_ is destroyed.
    StopBackgroundWriter();
}

bool OutputFile::Open(const char* path, TemporaryFileWatcher* watcher, const ReplaceCheck* check,
                      platform::PathEncoding encoding) {
    if (!target_.Begin(path, watcher, check, encoding)) {
        Fail("create");
        return false;
    }
    TakeFirstBuffer();
    open_ = true;
    return true;
}

std::string OutputFile::Reason() const {
    if (!target_.Refusal().empty()) return target_.Refusal();
    return error_ != 0 ? platform::ErrorText(error_) : "failed";
}

void OutputFile::TakeFirstBuffer() {
    buffer_ = std::unique_ptr<char[]>(new char[kFirstBufferSize]);
    data_ = buffer_.get();
    capacity_ = kFirstBufferSize;
}

void OutputFile::OpenStandardOutput() {
    target_.BeginStandardOutput();
    TakeFirstBuffer();
    open_ = true;
}

void OutputFile::OpenDiscarding() {
    // Bytes are still written in place, and then dropped.
    TakeFirstBuffer();
    discarding_ = true;
    open_ = true;
}

void OutputFile::OpenMemory(std::string& bytes) {
    bytes.clear();
    memory_ = &bytes;
    memoryPosition_ = 0;
    TakeFirstBuffer();
    open_ = true;
}

bool OutputFile::WriteOut(const char* data, std::size_t size) {
    if (memory_ == nullptr)
        return platform::WriteAll(target_.File(), data, size, target_.MadeFile());
    // Overwrites what lies ahead and appends the rest: at position 8 of 10 bytes, writing 5
    // replaces 2 and leaves 13. The position must not exceed the string's size, or the unsigned
    // subtraction wraps.
    const std::size_t overwritten = std::min(size, memory_->size() - memoryPosition_);
    memory_->replace(memoryPosition_, overwritten, data, size);
    memoryPosition_ += size;
    return true;
}

void OutputFile::Fail(const char* operation) {
    if (!failed_) {
        error_ = platform::LastError();
        failedOperation_ = operation;
    }
    failed_ = true;
}

void OutputFile::WriteThrough(const char* data, std::size_t size) {
    position_ += static_cast<std::int64_t>(size);
    if (discarding_) return;  // nothing to keep, and nothing in place to stay valid
    if (used_ + size > capacity_) MakeRoom();
    // Growing may not be enough: with 30 KiB held and 240 KiB coming, the 256 KiB buffer is still
    // too small, so the 30 KiB go out first.
    if (used_ + size > capacity_) Flush();
    if (size < capacity_) {
        std::memcpy(data_ + used_, data, size);
        used_ += size;
    } else if (background_.Running()) {
        // Through the buffers, to stay in turn with those handed before.
        for (std::size_t piece = 0; size > 0; data += piece, size -= piece) {
            piece = std::min(size, capacity_ - used_);
            std::memcpy(data_ + used_, data, piece);
            used_ += piece;
            if (used_ == capacity_) Flush();
        }
    } else if (!failed_ && !WriteOut(data, size)) {
        Fail("write");
    }
}

void OutputFile::Unextend(std::size_t size) {
    // Valid only straight after Extend(), while those bytes are still the buffer's last.
    position_ -= static_cast<std::int64_t>(size);
    used_ -= size;
}

void OutputFile::Seek(std::int64_t offset) {
    position_ = offset;
    if (discarding_) return;
    // Buffered bytes belong at the old offset, and the thread must be done with them before the
    // file's position moves.
    Flush();
    StopBackgroundWriter();
    if (memory_ != nullptr)
        memoryPosition_ = static_cast<std::size_t>(offset);
    else if (!failed_ && !platform::SeekTo(target_.File(), offset))
        Fail("write");
}

void OutputFile::Flush() {
    if (used_ == 0 || discarding_ || failed_) {
        used_ = 0;
        return;
    }
    if (!background_.Running() && memory_ == nullptr && capacity_ == kBufferSize &&
        position_ >= backgroundFrom_ &&
        !background_.Start(target_.File(), target_.MadeFile(), buffer_, kBufferSize))
        backgroundFrom_ = kNever;  // the caller writes it all, as without the thread
    if (background_.Running()) {
        // The writer keeps the full buffer and gives back the one to fill next.
        data_ = background_.Hand(used_);
    } else if (!WriteOut(data_, used_)) {
        Fail("write");
    }
    used_ = 0;
}

void OutputFile::MakeRoom() {
    if (capacity_ == kBufferSize) return Flush();
    std::unique_ptr<char[]> grown(new char[kBufferSize]);
    std::memcpy(grown.get(), data_, used_);
    buffer_ = std::move(grown);
    data_ = buffer_.get();
    capacity_ = kBufferSize;
}

void OutputFile::StopBackgroundWriter() {
    if (!background_.Running()) return;
    const std::optional<int> error = background_.Finish(buffer_);
    data_ = buffer_.get();
    if (error) {
        // The error arose on the other thread, while Fail() reads the calling thread's.
        platform::SetLastError(*error);
        Fail("write");
    }
}

bool OutputFile::Commit() {
    if (!open_) return false;
    open_ = false;
    if (discarding_) return true;
    // Both steps come before failed_ is tested, since either can still report a failed write.
    Flush();
    StopBackgroundWriter();
    if (memory_ != nullptr) return true;
    if (failed_) {
        target_.Abandon();
        return false;
    }
    if (target_.Commit()) return true;
    Fail("replace");
    return false;
}

}  // namespace pluconv
