#pragma once

#include <cstdint>
#include <string>

namespace pluconv::platform {

// Names for a temporary file beside a target that no other writer uses: the
// process id and a clock reading, different on each attempt while names are
// found taken.
class TemporaryNames {
public:
    static constexpr unsigned kAttempts = 64;

    TemporaryNames(const std::string& finalPath, long processId);
    std::string Name(unsigned attempt) const;

private:
    std::string finalPath_;
    long processId_;
    std::uint64_t seed_;
};

}  // namespace pluconv::platform
