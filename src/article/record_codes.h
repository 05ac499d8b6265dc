#pragma once

#include <cstdint>
#include <string_view>

namespace pluconv {

constexpr std::string_view kBinaryMagic = "ZARQ_PX27_BINFILE_V4.01  ";
// The magic without its version: how a binary PLU file of any version starts.
constexpr std::string_view kBinaryMagicPrefix = kBinaryMagic.substr(0, 17);

// Record type and operation codes, shared with the scale-text prefixes.
constexpr std::uint16_t kRecordTypePlu = 207;
enum class Operation : std::uint16_t {
    kPluData = 0,
    kOnePlu = 1,
    kAllPlus = 8,
};

}  // namespace pluconv
