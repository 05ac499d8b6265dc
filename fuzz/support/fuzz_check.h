#pragma once

#include <cstdio>
#include <cstdlib>

namespace pluconv::fuzz {

// Ends the run at a broken invariant, naming it, so that libFuzzer keeps the
// input and the replay fails.
inline void Require(bool holds, const char* invariant) {
    if (holds) return;
    std::fprintf(stderr, "broken invariant: %s\n", invariant);
    std::abort();
}

}  // namespace pluconv::fuzz
