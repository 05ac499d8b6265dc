#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pluconv::bench {

struct SourceOptions {
    std::size_t lines = 0;
    std::uint32_t seed = 1;
    // PLU numbers are the line numbers (1, 2, 3, ...), unique in the binary
    // file's 32 bits up to 2,147,483,647 lines, where the scan saturates; by
    // default they wrap after 999,999. Scale text holds six digits of a PLU
    // number, so past 999,999 lines it cuts them.
    bool uniquePlu = false;
    // Every 1000th line a D command; without them every line is a PLU line.
    bool commands = true;
};

// `options.lines` realistic PLU source lines (CR LF), the same for the same
// options: mixed Latin and Windows-1251 texts, prices with cents.
std::string GenerateSource(const SourceOptions& options);

}  // namespace pluconv::bench
