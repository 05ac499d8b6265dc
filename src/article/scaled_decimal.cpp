#include "article/scaled_decimal.h"

#include <bit>
#include <limits>

namespace pluconv {

std::optional<float> UnroundScaled(std::int32_t stored, int scale) {
    if (stored < 0) return std::nullopt;
    const auto nearest = static_cast<float>(static_cast<double>(stored) / scale);
    if (RoundScaled(nearest, scale) == stored) return nearest;
    // RoundScaled never falls as the value grows, and the bit patterns of
    // non-negative floats grow with their values: search the patterns for
    // the least float that reaches `stored`. Infinity reaches every value.
    std::uint32_t low = 0;
    std::uint32_t high = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (RoundScaled(std::bit_cast<float>(middle), scale) < stored)
            low = middle + 1;
        else
            high = middle;
    }
    const float least = std::bit_cast<float>(low);
    if (RoundScaled(least, scale) == stored) return least;
    return std::nullopt;
}

}  // namespace pluconv
