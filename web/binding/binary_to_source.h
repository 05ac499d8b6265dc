#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/diagnostics.h"

namespace pluconv::web {

struct BinaryToSource {
    bool written = false;  // both files could be used
    std::optional<Diagnostic> fault;
    std::vector<Diagnostic> losses;  // the first of them
    std::uint64_t lossCount = 0;
};

// Writes the source lines that convert back into the binary PLU file at
// `binaryPath`, with the records that no line gives back as losses; the
// first `issueLimit` losses are kept.
BinaryToSource WriteSourceFromBinary(const std::string& binaryPath, const std::string& sourcePath,
                                     std::size_t issueLimit);

}  // namespace pluconv::web
