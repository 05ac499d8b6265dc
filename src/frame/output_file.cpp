/*
 * Gathers writes in a buffer and hands them to a platform target, which Commit puts in place or
 * abandons. The first failure sticks: later data is dropped instead of written, and Commit returns
 * false. A discarding output touches no target and only keeps the position.
 */
#include "frame/output_file.h"

#include <cstring>

namespace pluconv {
namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

}  // namespace

OutputFile::~OutputFile() {
    if (open_ && !discarding_) platform::AbandonOutput(target_);
}

bool OutputFile::Open(const char* path) {
    if (path == nullptr) return false;
    if (!platform::BeginOutput(path, target_)) {
        Fail("create");
        return false;
    }
    buffer_.reserve(kBufferSize);
    open_ = true;
    return true;
}

void OutputFile::OpenStandardOutput() {
    platform::BeginStandardOutput(target_);
    buffer_.reserve(kBufferSize);
    open_ = true;
}

void OutputFile::OpenDiscarding() {
    discarding_ = true;
    open_ = true;
}

void OutputFile::Fail(const char* operation) {
    // Later failures must not replace the error and operation of the first, which is the cause.
    if (!failed_) {
        error_ = platform::LastError();
        failedOperation_ = operation;
    }
    failed_ = true;
}

void OutputFile::Write(const char* data, std::size_t size) {
    // Counted before the early return, so Tell gives the same offsets when the output is
    // discarded.
    position_ += static_cast<std::int64_t>(size);
    if (discarding_) return;
    // Flushing first also keeps the order when a block of kBufferSize or more bypasses the buffer.
    if (buffer_.size() + size > kBufferSize) Flush();
    if (size >= kBufferSize) {
        if (!failed_ && !platform::WriteAll(target_.file, data, size)) Fail("write");
    } else {
        buffer_.insert(buffer_.end(), data, data + size);
    }
}

void OutputFile::Seek(std::int64_t offset) {
    position_ = offset;
    if (discarding_) return;
    // The buffered bytes belong at the old file position, so they have to go out before it moves.
    Flush();
    if (!failed_ && !platform::SeekTo(target_.file, offset)) Fail("write");
}

void OutputFile::Flush() {
    if (!buffer_.empty() && !failed_ &&
        !platform::WriteAll(target_.file, buffer_.data(), buffer_.size()))
        Fail("write");
    // Emptied after a failure as well, so the buffer doesn't keep growing while writes are
    // dropped.
    buffer_.clear();
}

bool OutputFile::Commit() {
    if (!open_) return false;
    // Reset first, so the destructor won't abandon a target already dealt with here, and a second
    // Commit returns false.
    open_ = false;
    if (discarding_) return true;
    Flush();
    if (failed_) {
        platform::AbandonOutput(target_);
        return false;
    }
    if (platform::CommitOutput(target_)) return true;
    Fail("replace");
    return false;
}

}  // namespace pluconv
