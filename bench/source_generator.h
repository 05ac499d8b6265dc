#pragma once

#include <cstdint>
#include <string>

namespace pluconv::bench {

// `lines` realistic PLU source lines (CR LF), the same for the same seed:
// mixed Latin and Windows-1251 texts, prices with cents, a D command now and then.
std::string GenerateSource(std::size_t lines, std::uint32_t seed = 1);

}  // namespace pluconv::bench
