/*
 * Builds candidate names by appending a suffix to the target's path, from one clock reading taken
 * at construction.
 */
#include "frame/temporary_names.h"

#include <chrono>
#include <cstdio>

namespace pluconv::platform {
namespace {

std::uint64_t ClockReading() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

TemporaryNames::TemporaryNames(const std::string& finalPath, long processId)
    : finalPath_(finalPath), processId_(processId), seed_(ClockReading()) {}

std::string TemporaryNames::Name(unsigned attempt) const {
    char suffix[64];
    // The multiplier is odd, so different attempts still give different values under the 40-bit
    // mask; attempt 0 gives the seed's own low bits.
    std::snprintf(suffix, sizeof suffix, ".tmp%ld.%llx", processId_,
                  static_cast<unsigned long long>((seed_ + attempt * 0x9E3779B97F4A7C15ULL) &
                                                  0xFFFFFFFFFFULL));
    return finalPath_ + suffix;
}

}  // namespace pluconv::platform
