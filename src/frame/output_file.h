#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frame/platform_file.h"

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

    bool Open(const char* path);
    void Write(const char* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

    std::int64_t Tell() const { return position_; }
    void Seek(std::int64_t offset);

    bool Commit();

private:
    void Flush();

    platform::OutputTarget target_;
    std::vector<char> buffer_;
    std::int64_t position_ = 0;  // logical write position, buffer included
    bool open_ = false;
    bool failed_ = false;
};

}  // namespace pluconv
