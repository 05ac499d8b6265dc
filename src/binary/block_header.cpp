#include "binary/block_header.h"

#include "binary/little_endian.h"

namespace pluconv {

void EncodeBlockHeader(const BlockHeader& header, std::span<char, kBlockHeaderSize> out) {
    char* b = out.data();
    b[0] = 2;
    PutLE16(b + 1, header.Length());
    PutLE16(b + 3, header.count);
    PutLE16(b + 5, header.recordSize);
    b[7] = 0;
    PutLE16(b + 8, header.recordType);
    PutLE16(b + 10, static_cast<std::uint16_t>(header.operation));
    PutLE16(b + 12, 1);
    b[14] = 0;
}

}  // namespace pluconv
