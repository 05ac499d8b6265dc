/*
 * Builds PLU source text in memory, line by line, from a random generator that starts at the given
 * seed, so equal options give equal text.
 */
#include "source_generator.h"

#include <array>
#include <cstdio>
#include <random>

namespace pluconv::bench {

std::string GenerateSource(const SourceOptions& options) {
    static constexpr std::array<const char*, 6> kTexts = {
        "Apples Golden",
        "Pears Conference",
        "\xc1\xe0\xed\xe0\xed\xfb",
        "\xd1\xfb\xf0 \xd0\xee\xf1\xf1\xe8\xe9\xf1\xea\xe8\xe9",
        "Walnuts in shell 500 g",
        "\xca\xee\xeb\xe1\xe0\xf1\xe0 \xc4\xee\xea\xf2\xee\xf0\xf1\xea\xe0\xff"};
    std::mt19937 random(options.seed);
    std::string out;
    // 72 bytes a line is an estimate that saves reallocations; longer text still fits, as the
    // string grows.
    out.reserve(options.lines * 72);
    char line[160];
    for (std::size_t i = 1; i <= options.lines; ++i) {
        if (options.commands && i % 1000 == 0) {
            std::snprintf(line, sizeof line, "D:%zu\r\n", i % 9999);
        } else {
            // One draw supplies every random field of the line through different shifts and
            // remainders, so adding a second draw would change all later lines for a given seed.
            const auto r = static_cast<unsigned>(random());
            std::snprintf(line, sizeof line,
                          "%zu,%llu,%u,%u.%02u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%s\r\n",
                          options.uniquePlu ? i : i % 999999, 2000000000000ULL + r % 99999999,
                          r % 9 + 1, r % 2000, (r >> 8) % 100, (r >> 4) % 10, (r >> 6) % 60,
                          (r >> 3) % 2, (r >> 9) % 100, (r >> 11) % 100, (r >> 5) % 2 ? 250u : 0u,
                          (r >> 1) & 1, (r >> 2) & 1, (r >> 7) & 1, kTexts[r % kTexts.size()]);
        }
        out += line;
    }
    return out;
}

}  // namespace pluconv::bench
