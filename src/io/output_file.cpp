#include "io/output_file.h"

#include <cstring>

namespace pluconv {

OutputFile::~OutputFile() = default;

bool OutputFile::Open(const char* path, TemporaryFileWatcher* watcher) {
    if (!target_.Begin(path, watcher)) {
        Fail("create");
        return false;
    }
    buffer_ = std::unique_ptr<char[]>(new char[kBufferSize]);
    open_ = true;
    return true;
}

void OutputFile::OpenStandardOutput() {
    target_.BeginStandardOutput();
    buffer_ = std::unique_ptr<char[]>(new char[kBufferSize]);
    open_ = true;
}

void OutputFile::OpenDiscarding() {
    // Bytes are still written in place, and then dropped.
    buffer_ = std::unique_ptr<char[]>(new char[kBufferSize]);
    discarding_ = true;
    open_ = true;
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
    if (used_ + size > kBufferSize) Flush();
    if (size >= kBufferSize) {
        if (!failed_ && !platform::WriteAll(target_.File(), data, size)) Fail("write");
    } else {
        std::memcpy(buffer_.get() + used_, data, size);
        used_ += size;
    }
}

void OutputFile::Unextend(std::size_t size) {
    position_ -= static_cast<std::int64_t>(size);
    used_ -= size;
}

void OutputFile::Seek(std::int64_t offset) {
    position_ = offset;
    if (discarding_) return;
    Flush();
    if (!failed_ && !platform::SeekTo(target_.File(), offset)) Fail("write");
}

void OutputFile::Flush() {
    if (used_ > 0 && !discarding_ && !failed_ &&
        !platform::WriteAll(target_.File(), buffer_.get(), used_))
        Fail("write");
    used_ = 0;
}

bool OutputFile::Commit() {
    if (!open_) return false;
    open_ = false;
    if (discarding_) return true;
    Flush();
    if (failed_) {
        target_.Abandon();
        return false;
    }
    if (target_.Commit()) return true;
    Fail("replace");
    return false;
}

}  // namespace pluconv
