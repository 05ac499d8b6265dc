#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pluconv {

// How a conversion stores a numeric field, so that a value it cannot hold
// can be told apart from one it can.
enum class Storage : std::uint8_t {
    kInt32,   // 32 bits signed (`price` and `field10` after scaling)
    kBits8,   // the low 8 bits
    kBits16,  // the low 16 bits
    kLowBit,  // only bit 0
    kDigits,  // a zero-padded decimal cut to its width
};

struct FieldStorage {
    Storage kind;
    std::uint8_t digits = 0;  // the width of kDigits
};

struct StorageLayout {
    std::array<FieldStorage, 13> fields;  // in line order
    std::size_t textWidth;
};

constexpr FieldStorage Digits(std::size_t width) {
    return {Storage::kDigits, static_cast<std::uint8_t>(width)};
}

}  // namespace pluconv
