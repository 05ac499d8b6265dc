#pragma once

#include <cstddef>
#include <string_view>

#include "io/platform_file.h"

namespace pluconv {

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool Open(const char* path, platform::PathEncoding encoding = platform::PathEncoding::kSystem);
    // `alreadyRead`, the bytes a caller took from standard input before,
    // comes first; it must outlive the reading.
    void OpenStandardInput(std::string_view alreadyRead = {});
    // Reads the bytes given, which must outlive the reading.
    void OpenMemory(std::string_view bytes);
    // Bytes read, 0 at the end of the file, -1 on a read error.
    std::ptrdiff_t Read(char* buffer, std::size_t size);
    // The system error of the last failed open or read.
    int Error() const { return error_; }

private:
    platform::Handle handle_ = platform::kNoHandle;
    bool borrowed_ = false;
    bool inMemory_ = false;
    std::string_view memory_;  // in memory, or read again before standard input
    int error_ = 0;
};

}  // namespace pluconv
