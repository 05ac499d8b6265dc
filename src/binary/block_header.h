#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pluconv {

// Record type and operation codes, shared with the scale-text prefixes.
constexpr std::uint16_t kRecordTypePlu = 207;
enum class Operation : std::uint16_t {
    kPluData = 0,
    kOnePlu = 1,
    kAllPlus = 8,
};

constexpr std::size_t kBlockHeaderSize = 15;

// The 15 bytes in front of every block: marker 2, length, count, record
// size, 0, record type, operation, 1, 0.
struct BlockHeader {
    std::uint16_t count = 0;
    std::uint16_t recordSize = 0;
    std::uint16_t recordType = kRecordTypePlu;
    Operation operation = Operation::kPluData;

    // The bytes that follow offset 6 up to the end of the block.
    std::uint16_t Length() const { return static_cast<std::uint16_t>(recordSize * count + 8); }
};

void EncodeBlockHeader(const BlockHeader& header, std::span<char, kBlockHeaderSize> out);

}  // namespace pluconv
