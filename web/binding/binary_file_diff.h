#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "binary/binary_diff.h"

namespace pluconv::web {

struct FileDiff {
    bool opened = false;  // both files could be read
    // With either, the comparison stopped there.
    std::optional<Diagnostic> faultA;
    std::optional<Diagnostic> faultB;
    std::vector<BinaryDifference> differences;  // the first of them
    std::uint64_t count = 0;
    std::array<std::uint64_t, 7> byKind{};  // by DifferenceKind
};

// What changes from binary PLU file A to B, as the library compares them:
// A held, B read in pieces. Keeps the first `limit` differences.
FileDiff DiffFiles(const std::string& pathA, const std::string& pathB, std::size_t limit);

}  // namespace pluconv::web
