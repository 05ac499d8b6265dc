#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace pluconv {

// A scaled decimal as stored: truncation toward zero of
// (double(value) * scale + 0.5), saturated to 32 bits.
inline std::int32_t RoundScaled(float value, int scale) {
    const double scaled = static_cast<double>(value) * scale + 0.5;
    // Compared before the cast, which is undefined outside the range; NaN fails both.
    if (scaled > -2147483649.0 && scaled < 2147483648.0) return static_cast<std::int32_t>(scaled);
    if (scaled >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (scaled <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
    return 0;
}

// A non-negative float that RoundScaled turns into `stored`: the one
// nearest to stored / scale when it does, as it usually prints shortest,
// else the least that does. None for negative values, and for values that
// fall between what two neighbouring floats give.
std::optional<float> UnroundScaled(std::int32_t stored, int scale);

}  // namespace pluconv
