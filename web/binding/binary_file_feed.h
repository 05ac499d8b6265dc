#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "binary/binary_plu_reader.h"

namespace pluconv::web {

// Feeds `size` bytes of the file at `path` from `offset` to `reader` in
// pieces, calling `afterPiece` after each; all of the rest of the file when
// `size` is none. False when the file cannot be opened or read.
bool FeedFile(const std::string& path, BinaryPluReader& reader,
              const std::function<void()>& afterPiece = {}, std::uint64_t offset = 0,
              std::uint64_t size = UINT64_MAX);

}  // namespace pluconv::web
