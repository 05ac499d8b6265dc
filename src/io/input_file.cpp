/*
 * Serves bytes from a path, standard input or memory through the same Read(). Whatever memory_
 * holds goes out first; the handle is asked only when that is used up and the input is not memory
 * alone.
 */
#include "io/input_file.h"

#include <algorithm>
#include <cstring>

namespace pluconv {

InputFile::~InputFile() {
    if (handle_ != platform::kNoHandle && !borrowed_) platform::Close(handle_);
}

bool InputFile::Open(const char* path, platform::PathEncoding encoding) {
    if (path == nullptr) return false;
    handle_ = platform::OpenForReading(path, encoding);
    if (handle_ == platform::kNoHandle) error_ = platform::LastError();
    return handle_ != platform::kNoHandle;
}

void InputFile::OpenStandardInput(std::string_view alreadyRead) {
    handle_ = platform::StandardInput();
    borrowed_ = true;
    memory_ = alreadyRead;
}

void InputFile::OpenMemory(std::string_view bytes) {
    memory_ = bytes;
    inMemory_ = true;
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t size) {
    if (inMemory_ || !memory_.empty()) {
        // With 10 bytes held and room for 4, the reads give 4, 4 and 2; the next goes to the
        // handle, or gives 0 in memory.
        const std::size_t n = std::min(size, memory_.size());
        if (n > 0) std::memcpy(buffer, memory_.data(), n);
        memory_.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    }
    const std::ptrdiff_t n = platform::ReadSome(handle_, buffer, size);
    if (n < 0) error_ = platform::LastError();
    return n;
}

}  // namespace pluconv
