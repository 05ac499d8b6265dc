#include "io/output_file.h"

#include <algorithm>
#include <cstring>

namespace pluconv {

OutputFile::~OutputFile() = default;

bool OutputFile::Open(const char* path, TemporaryFileWatcher* watcher, const ReplaceCheck* check,
                      platform::PathEncoding encoding) {
    if (!target_.Begin(path, watcher, check, encoding)) {
        Fail("create");
        return false;
    }
    buffer_ = std::make_unique<char[]>(kBufferSize);
    open_ = true;
    return true;
}

std::string OutputFile::Reason() const {
    if (!target_.Refusal().empty()) return target_.Refusal();
    return error_ != 0 ? platform::ErrorText(error_) : "failed";
}

void OutputFile::OpenStandardOutput() {
    target_.BeginStandardOutput();
    buffer_ = std::make_unique<char[]>(kBufferSize);
    open_ = true;
}

void OutputFile::OpenDiscarding() {
    // Bytes are still written in place, and then dropped.
    buffer_ = std::make_unique<char[]>(kBufferSize);
    discarding_ = true;
    open_ = true;
}

void OutputFile::OpenMemory(std::string& bytes) {
    bytes.clear();
    memory_ = &bytes;
    memoryPosition_ = 0;
    buffer_ = std::make_unique<char[]>(kBufferSize);
    open_ = true;
}

bool OutputFile::WriteOut(const char* data, std::size_t size) {
    if (memory_ == nullptr) return platform::WriteAll(target_.File(), data, size);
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
    if (used_ + size > kBufferSize) Flush();
    if (size >= kBufferSize) {
        if (!failed_ && !WriteOut(data, size)) Fail("write");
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
    if (memory_ != nullptr)
        memoryPosition_ = static_cast<std::size_t>(offset);
    else if (!failed_ && !platform::SeekTo(target_.File(), offset))
        Fail("write");
}

void OutputFile::Flush() {
    if (used_ > 0 && !discarding_ && !failed_ && !WriteOut(buffer_.get(), used_)) Fail("write");
    used_ = 0;
}

bool OutputFile::Commit() {
    if (!open_) return false;
    open_ = false;
    if (discarding_) return true;
    Flush();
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
