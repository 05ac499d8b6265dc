#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "article/plu_fields.h"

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
    std::array<FieldStorage, kNumericFieldCount> fields;  // in line order
    std::size_t textWidth;
};

constexpr FieldStorage Digits(std::size_t width) {
    return {Storage::kDigits, static_cast<std::uint8_t>(width)};
}

// The largest value a field holds as it is; every field holds 0. One below
// a type's limit, where a scan may have saturated.
constexpr std::int64_t LargestStored(const FieldStorage& storage) {
    switch (storage.kind) {
        case Storage::kInt32:
            return 0x7FFFFFFE;
        case Storage::kBits8:
            return 0xFF;
        case Storage::kBits16:
            return 0xFFFF;
        case Storage::kLowBit:
            return 1;
        case Storage::kDigits: {
            std::int64_t largest = 1;
            for (int i = 0; i < storage.digits && largest <= 0x7FFFFFFFFFFFFFF; ++i) largest *= 10;
            return largest - 1;
        }
    }
    return 0;
}

// The largest value of each field of a layout, in line order.
constexpr std::array<std::int64_t, kNumericFieldCount> LargestStored(const StorageLayout& layout) {
    std::array<std::int64_t, kNumericFieldCount> largest{};
    for (std::size_t i = 0; i < largest.size(); ++i) largest[i] = LargestStored(layout.fields[i]);
    return largest;
}

// Whether every numeric field of an article is stored as it was read, given
// the layout's LargestStored(). Errs to false at the limits of a type, where
// a scan may have saturated, and for negative values: the caller then looks
// closer. The text is not looked at.
bool ArticleFits(const PluFields& fields,
                 const std::array<std::int64_t, kNumericFieldCount>& largest);

}  // namespace pluconv
