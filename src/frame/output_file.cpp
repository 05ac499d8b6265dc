#include "frame/output_file.h"

#include <cstring>

namespace pluconv {
namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

}  // namespace

OutputFile::~OutputFile() {
    if (open_) platform::AbandonOutput(target_);
}

bool OutputFile::Open(const char* path) {
    if (path == nullptr || !platform::BeginOutput(path, target_)) return false;
    buffer_.reserve(kBufferSize);
    open_ = true;
    return true;
}

void OutputFile::Write(const char* data, std::size_t size) {
    if (buffer_.size() + size > kBufferSize) Flush();
    if (size >= kBufferSize) {
        failed_ = failed_ || !platform::WriteAll(target_.file, data, size);
    } else {
        buffer_.insert(buffer_.end(), data, data + size);
    }
    position_ += static_cast<std::int64_t>(size);
}

void OutputFile::Seek(std::int64_t offset) {
    Flush();
    failed_ = failed_ || !platform::SeekTo(target_.file, offset);
    position_ = offset;
}

void OutputFile::Flush() {
    if (!buffer_.empty() && !failed_)
        failed_ = !platform::WriteAll(target_.file, buffer_.data(), buffer_.size());
    buffer_.clear();
}

bool OutputFile::Commit() {
    if (!open_) return false;
    Flush();
    open_ = false;
    if (failed_) {
        platform::AbandonOutput(target_);
        return false;
    }
    return platform::CommitOutput(target_);
}

}  // namespace pluconv
