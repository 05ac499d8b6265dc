#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/input_file.h"
#include "pluconv_kit.h"

namespace pluconv::kit {

// A binary input of the host: a file named in UTF-8, or a copy of its bytes,
// read in pieces.
class KitInput {
public:
    KitInput() = default;
    KitInput(const KitInput&) = delete;
    KitInput& operator=(const KitInput&) = delete;

    // False with `error` filled when the file cannot be opened.
    bool OpenPath(const char* path, pluconv_error* error);
    void OpenCopy(const void* data, std::size_t size);

    // Feeds every piece to `take(data, size)`; false with `error` filled
    // when a read fails.
    template <typename Take>
    bool ReadAll(Take&& take, pluconv_error* error) {
        for (;;) {
            const std::ptrdiff_t n = Read();
            if (n < 0) return ReadFailed(error);
            if (n == 0) return true;
            take(buffer_.data(), static_cast<std::size_t>(n));
        }
    }
    // The next piece into Piece(): its size, 0 at the end, -1 on an error.
    std::ptrdiff_t Read();
    std::string_view Piece(std::size_t size) const { return {buffer_.data(), size}; }
    bool ReadFailed(pluconv_error* error) const;

    // The path given, "" for memory.
    const std::string& Path() const { return path_; }

private:
    static constexpr std::size_t kPieceSize = 64 * 1024;

    std::string path_;
    std::string copy_;
    std::string buffer_ = std::string(kPieceSize, '\0');
    InputFile file_;
};

}  // namespace pluconv::kit
