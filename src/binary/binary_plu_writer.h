#pragma once

#include <cstddef>
#include <span>

#include "article/d_command.h"
#include "binary/block_header.h"
#include "binary/plu_record.h"
#include "io/output_file.h"

namespace pluconv {

// Lays out the binary PLU file: the magic, then blocks of up to eight PLU
// records and one-record command blocks, in the order they arrive.
class BinaryPluWriter {
public:
    explicit BinaryPluWriter(OutputFile& out);

    // The record is filled straight into the output's buffer.
    void AddRecord(const PluFields& fields) {
        // A block takes room for eight records and gives back what it leaves empty.
        if (pending_ == 0) block_ = out_.Extend(kFullBlockSize);
        FillPluRecord(fields,
                      std::span<char, kPluRecordSize>(
                          block_ + kBlockHeaderSize + pending_ * kPluRecordSize, kPluRecordSize));
        if (++pending_ == kRecordsPerBlock) WritePending();
    }
    // Writes the pending PLU block first, so the file keeps the source order.
    void AddCommand(const DCommand& command);
    void WritePending();

private:
    static constexpr std::size_t kFullBlockSize =
        kBlockHeaderSize + kRecordsPerBlock * kPluRecordSize;

    OutputFile& out_;
    char* block_ = nullptr;  // the pending block, in the output's buffer
    int pending_ = 0;
};

}  // namespace pluconv
