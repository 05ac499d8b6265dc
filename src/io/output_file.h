#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/background_writer.h"
#include "io/output_target.h"

namespace pluconv {

// A buffered output that reaches its path only when complete: until
// Commit() succeeds, an existing file under the path stays as it was, and
// an output that is dropped leaves nothing behind. Any failure along the
// way is remembered and makes Commit() fail.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // `watcher`, when given, is told where the temporary file is; `check`,
    // when given, may refuse to replace an existing file.
    bool Open(const char* path, TemporaryFileWatcher* watcher = nullptr,
              const ReplaceCheck* check = nullptr,
              platform::PathEncoding encoding = platform::PathEncoding::kSystem);
    // Standard output is written as it comes; what is dropped is only what
    // the buffer still holds.
    void OpenStandardOutput();
    // Takes every write and keeps nothing, for a conversion run only to check its input.
    void OpenDiscarding();
    // Writes into `bytes`, emptied first, which must outlive the output.
    void OpenMemory(std::string& bytes);

    // Inline while the buffer has room, as it nearly always has.
    void Write(const char* data, std::size_t size) {
        if (discarding_ || used_ + size > capacity_) return WriteThrough(data, size);
        std::memcpy(data_ + used_, data, size);
        used_ += size;
        position_ += static_cast<std::int64_t>(size);
    }
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // Room for `size` more bytes (well below the buffer's 256 KiB), written
    // in place by the caller. It counts as written; it stays valid until the
    // next call that writes.
    char* Extend(std::size_t size) {
        if (used_ + size > capacity_) MakeRoom();
        char* const at = data_ + used_;
        used_ += size;
        position_ += static_cast<std::int64_t>(size);
        return at;
    }
    // Takes back the last `size` bytes of the last Extend(), unwritten.
    void Unextend(std::size_t size);

    std::int64_t Tell() const { return position_; }
    void Seek(std::int64_t offset);

    // Once this many bytes are written, full buffers are written on a thread
    // of the output's own while the next one fills, until Seek() or Commit().
    static constexpr std::int64_t kBackgroundFrom = 1 << 20;
    static constexpr std::int64_t kNever = INT64_MAX;
    // For tests: the bytes from which the thread writes; 0 from the first full buffer on.
    void WriteInBackgroundFrom(std::int64_t bytes) { backgroundFrom_ = bytes; }

    bool Commit();
    // What failed first: "create", "write" or "replace", and the system error.
    const char* FailedOperation() const { return failedOperation_; }
    int Error() const { return error_; }
    // Why it failed, as a message's text: the system's or the check's.
    std::string Reason() const;
    // The stale temporary files that Open() removed beside the output.
    const std::vector<platform::NativePath>& RemovedTemporaries() const {
        return target_.Removed();
    }

private:
    // Never zeroed. A small output fits the first buffer, which the
    // allocator keeps from call to call; one that outgrows it is written a
    // quarter MiB at a time.
    static constexpr std::size_t kFirstBufferSize = 32 * 1024;
    static constexpr std::size_t kBufferSize = 256 * 1024;

    // Write() past the buffer's room, or discarding.
    void WriteThrough(const char* data, std::size_t size);
    void Flush();
    // Room in the buffer: a larger one, or the one written out.
    void MakeRoom();
    void StopBackgroundWriter();
    // The bytes to the target at its current position.
    bool WriteOut(const char* data, std::size_t size);
    void TakeFirstBuffer();
    void Fail(const char* operation);

    OutputTarget target_;
    std::unique_ptr<char[]> buffer_;  // the buffer, unless the background writer has it
    char* data_ = nullptr;            // the buffer being filled
    std::size_t capacity_ = 0;        // its size
    BackgroundWriter background_;
    std::int64_t backgroundFrom_ = kBackgroundFrom;
    std::size_t used_ = 0;
    std::int64_t position_ = 0;  // logical write position, buffer included
    bool open_ = false;
    bool discarding_ = false;
    std::string* memory_ = nullptr;
    std::size_t memoryPosition_ = 0;
    bool failed_ = false;
    const char* failedOperation_ = "";
    int error_ = 0;
};

}  // namespace pluconv
