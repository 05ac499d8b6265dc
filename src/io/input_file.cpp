#include "io/input_file.h"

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

void InputFile::OpenStandardInput() {
    handle_ = platform::StandardInput();
    borrowed_ = true;
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t size) {
    const std::ptrdiff_t n = platform::ReadSome(handle_, buffer, size);
    if (n < 0) error_ = platform::LastError();
    return n;
}

}  // namespace pluconv
