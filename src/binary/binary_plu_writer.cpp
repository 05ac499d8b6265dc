/*
 * Builds PLU blocks inside the output's own buffer: AddRecord fills records behind room left for a
 * header, and WritePending fills in that header once the count is known. The caller must end with
 * WritePending, since no destructor does it.
 */
#include "binary/binary_plu_writer.h"

#include <algorithm>

namespace pluconv {

BinaryPluWriter::BinaryPluWriter(OutputFile& out) : out_(out) {
    out_.Write(kBinaryMagic);
}

void BinaryPluWriter::AddCommand(const DCommand& command) {
    WritePending();
    const BlockHeader header{1, kCommandRecordSize, kRecordTypePlu,
                             command.allPlus ? Operation::kAllPlus : Operation::kOnePlu};
    std::array<char, kBlockHeaderSize + kCommandRecordSize> bytes;
    EncodeBlockHeader(header, std::span<char, kBlockHeaderSize>(bytes.data(), kBlockHeaderSize));
    PluCommandRecord record;
    FillPluCommandRecord(command.pluNumber, record);
    std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + kBlockHeaderSize);
    out_.Write(bytes.data(), bytes.size());
}

void BinaryPluWriter::WritePending() {
    if (pending_ == 0) return;
    const BlockHeader header{static_cast<std::uint16_t>(pending_), kPluRecordSize, kRecordTypePlu,
                             Operation::kPluData};
    EncodeBlockHeader(header, std::span<char, kBlockHeaderSize>(block_, kBlockHeaderSize));
    // With 3 records pending, 5 * 68 = 340 bytes go back, so whatever is written next follows the
    // third record directly.
    out_.Unextend((kRecordsPerBlock - pending_) * kPluRecordSize);
    pending_ = 0;
}

}  // namespace pluconv
