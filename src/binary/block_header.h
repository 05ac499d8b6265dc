#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "binary/plu_record_layout.h"

namespace pluconv {

// The 15 bytes in front of every block: marker 2, length, count, record
// size, 0, record type, operation, 1, 0.
struct BlockHeader {
    std::uint16_t count = 0;
    std::uint16_t recordSize = 0;
    std::uint16_t recordType = kRecordTypePlu;
    Operation operation = Operation::kPluData;

    // In 16 bits, as the field holds it; unsigned, since a header read from
    // a file may give any count and record size.
    std::uint16_t Length() const {
        return static_cast<std::uint16_t>(std::uint32_t{recordSize} * count + kBlockHeaderSize -
                                          header_field::kLengthCountsFrom);
    }
};

void EncodeBlockHeader(const BlockHeader& header, std::span<char, kBlockHeaderSize> out);

}  // namespace pluconv
