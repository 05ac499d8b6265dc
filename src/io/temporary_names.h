#pragma once

#include <cstdint>
#include <string_view>

#include "io/platform_file.h"

namespace pluconv {

// Names for a temporary file beside a target that no other writer uses: the
// process id and a clock reading, different on each attempt while names are
// found taken. Short, so that a target whose own name or path is near the
// system's limit still has room beside it; hidden where a leading dot hides
// a file; and of a pattern users won't choose, so that one left behind by a
// process that was killed can be told for what it is.
class TemporaryNames {
public:
    static constexpr unsigned kAttempts = 64;
    static constexpr std::string_view kPrefix = ".pluconv-";
    static constexpr std::string_view kSuffix = ".tmp";

    TemporaryNames();
    platform::NativePath Name(unsigned attempt) const;
    // Whether a name in a directory is of the pattern these names have.
    static bool IsOne(std::string_view name);

private:
    long processId_;
    std::uint64_t seed_;
};

}  // namespace pluconv
