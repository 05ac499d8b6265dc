#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace pluconv::web {

// Hands `size` bytes of the file at `path` from `offset` to `take` in
// pieces of at most a MiB, or all of the rest of the file when `size` is
// none. False when the file cannot be opened or read.
bool ReadFilePieces(const std::string& path,
                    const std::function<void(const char* data, std::size_t size)>& take,
                    std::uint64_t offset = 0, std::uint64_t size = UINT64_MAX);

}  // namespace pluconv::web
