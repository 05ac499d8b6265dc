/*
 * Owns one platform handle for reading: Open acquires it, Read passes on the platform's result,
 * and the destructor closes it if opening succeeded.
 */
#include "frame/input_file.h"

namespace pluconv {

InputFile::~InputFile() {
    if (handle_ != platform::kNoHandle) platform::Close(handle_);
}

bool InputFile::Open(const char* path) {
    if (path == nullptr) return false;
    handle_ = platform::OpenForReading(path);
    return handle_ != platform::kNoHandle;
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t size) {
    return platform::ReadSome(handle_, buffer, size);
}

}  // namespace pluconv
