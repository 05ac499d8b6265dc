#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace pluconv {

// File integers are little-endian and unaligned, whatever the host; on a
// little-endian host that is one plain store.
inline void PutLE16(char* at, std::uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &v, sizeof v);
    } else {
        at[0] = static_cast<char>(v & 0xFF);
        at[1] = static_cast<char>(v >> 8);
    }
}

inline void PutLE32(char* at, std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &v, sizeof v);
    } else {
        PutLE16(at, static_cast<std::uint16_t>(v & 0xFFFF));
        PutLE16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
}

inline std::uint16_t GetLE16(const char* at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(at[0]) |
                                      static_cast<unsigned char>(at[1]) << 8);
}

inline std::uint32_t GetLE32(const char* at) {
    return GetLE16(at) | static_cast<std::uint32_t>(GetLE16(at + 2)) << 16;
}

}  // namespace pluconv
