/*
 * Builds temporary names from the process id and a clock seed fixed at construction, and
 * recognises them by prefix and suffix alone.
 */
#include "io/temporary_names.h"

#include <chrono>
#include <cstdio>

namespace pluconv {
namespace {

std::uint64_t ClockReading() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

TemporaryNames::TemporaryNames() : processId_(platform::ProcessId()), seed_(ClockReading()) {}

platform::NativePath TemporaryNames::Name(unsigned attempt) const {
    char name[64];
    // The mask keeps 40 bits, hence ten hex digits; the odd multiplier gives each attempt
    // different ones.
    const int size =
        std::snprintf(name, sizeof name, ".pluconv-%ld-%010llx.tmp", processId_,
                      static_cast<unsigned long long>((seed_ + attempt * 0x9E3779B97F4A7C15ULL) &
                                                      0xFFFFFFFFFFULL));
    return platform::NativePath(name, name + size);
}

// Something must stand between the two: ".pluconv-.tmp", 13 characters, is refused.
bool TemporaryNames::IsOne(std::string_view name) {
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
           name.ends_with(kSuffix);
}

}  // namespace pluconv
