#pragma once

#include <cstddef>

#include "io/platform_file.h"

namespace pluconv {

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool Open(const char* path, platform::PathEncoding encoding = platform::PathEncoding::kSystem);
    void OpenStandardInput();
    // Bytes read, 0 at the end of the file, -1 on a read error.
    std::ptrdiff_t Read(char* buffer, std::size_t size);
    // The system error of the last failed open or read.
    int Error() const { return error_; }

private:
    platform::Handle handle_ = platform::kNoHandle;
    bool borrowed_ = false;
    int error_ = 0;
};

}  // namespace pluconv
