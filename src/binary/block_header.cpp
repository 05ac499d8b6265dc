/*
 * Turns a header's values into its 15 stored bytes, each at the offset the layout names, 16-bit
 * values low byte first.
 */
#include "binary/block_header.h"

#include "base/little_endian.h"

namespace pluconv {

void EncodeBlockHeader(const BlockHeader& header, std::span<char, kBlockHeaderSize> out) {
    using namespace header_field;
    char* b = out.data();
    b[kMarker.at] = kMarkerValue;
    // Eight 68-byte records give 544 + 15 - 7 = 552.
    PutLE16(b + kLength.at, header.Length());
    PutLE16(b + kCount.at, header.count);
    PutLE16(b + kRecordSize.at, header.recordSize);
    b[kByte7.at] = 0;
    PutLE16(b + kRecordType.at, header.recordType);
    PutLE16(b + kOperation.at, static_cast<std::uint16_t>(header.operation));
    PutLE16(b + kWord12.at, kWord12Value);
    b[kByte14.at] = 0;
}

}  // namespace pluconv
