#pragma once

#include <cstdint>

#include "io/platform_file.h"

namespace pluconv {

// Names for a temporary file beside a target that no other writer uses: the
// process id and a clock reading, different on each attempt while names are
// found taken. Short and of a fixed length, so that a target whose own name
// or path is near the system's limit still has room beside it; hidden where
// a leading dot hides a file.
class TemporaryNames {
public:
    static constexpr unsigned kAttempts = 64;

    TemporaryNames();
    platform::NativePath Name(unsigned attempt) const;

private:
    long processId_;
    std::uint64_t seed_;
};

}  // namespace pluconv
