#pragma once

#include <array>

#include "binary/block_header.h"
#include "binary/plu_record.h"
#include "frame/output_file.h"
#include "source/d_command.h"

namespace pluconv {

// Lays out the binary PLU file: the magic, then blocks of up to eight PLU
// records and one-record command blocks, in the order they arrive.
class BinaryPluWriter {
public:
    explicit BinaryPluWriter(OutputFile& out);

    void AddRecord(const PluRecord& record);
    // Writes the pending PLU block first, so the file keeps the source order.
    void AddCommand(const DCommand& command);
    void WritePending();

private:
    OutputFile& out_;
    std::array<char, kBlockHeaderSize + kRecordsPerBlock * kPluRecordSize> block_;
    int pending_ = 0;
};

}  // namespace pluconv
