#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scaletext/type0_reader.h"

namespace pluconv::web {

struct ScaleTextCheck {
    bool opened = false;
    std::uint64_t lines = 0;
    std::vector<Diagnostic> issues;  // the first of them
    std::array<std::uint64_t, 3> bySeverity{};
    ReadBackEnd readBack;
};

// Type-0 scale text checked line by line against what the conversion
// writes, and where the read-back stops. Keeps the first `limit` issues.
ScaleTextCheck CheckScaleText(const std::string& path, std::size_t limit);

}  // namespace pluconv::web
