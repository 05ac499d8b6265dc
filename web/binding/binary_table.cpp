/*
 * Reads a binary PLU file once to index its blocks, then serves rows by reading single blocks
 * again. The constructor drives an Indexer that notes the offset, first row and row count of each
 * block. Rows and RowAt search that index by halving, which works because blocks are stored in
 * file order, with both offsets and first rows ascending. The file must stay at its path,
 * unchanged in layout, while the table is in use.
 */
#include "binary_table.h"

#include <algorithm>
#include <utility>

#include "binary/plu_record_layout.h"
#include "file_pieces.h"

namespace pluconv::web {
namespace {

// Collects the rows of one block, fed to a reader after the magic: its
// offsets then count from the magic's end, and `shift` puts them back
// where the block stands in the file.
class RowCollector final : public BinaryPluVisitor {
public:
    RowCollector(std::vector<TableRow>& rows, std::uint64_t shift) : rows_(rows), shift_(shift) {}

    void OnPluRecord(const BlockInfo& block, const PluRecordView& record) override {
        rows_.push_back({block.operation, ValuesOf(record)});
        rows_.back().values.offset += shift_;
    }
    // A command has no article fields, so the rest of `values` keeps its defaults.
    void OnCommand(const BlockInfo& block, const CommandView& command) override {
        PluRecordValues values;
        values.offset = command.offset + shift_;
        values.pluno = command.pluNumber;
        rows_.push_back({block.operation, values});
    }

private:
    std::vector<TableRow>& rows_;
    std::uint64_t shift_;
};

}  // namespace

// Fills the table's index during the first read. The reader must announce a block before its
// records, because AddRow counts into the last block.
class BinaryTable::Indexer final : public BinaryPluVisitor {
public:
    Indexer(BinaryTable& table, std::size_t issueLimit) : table_(table), issueLimit_(issueLimit) {}

    void OnBlock(const BlockInfo& block) override {
        // The rows counted so far are the number of the block's first row; its own count starts at
        // 0 and grows with AddRow.
        table_.blocks_.push_back({block.offset, table_.rowCount_, 0, block.recordSize});
    }
    void OnPluRecord(const BlockInfo&, const PluRecordView&) override { AddRow(); }
    void OnCommand(const BlockInfo&, const CommandView&) override { AddRow(); }
    void OnWarning(const Diagnostic& warning) override {
        if (table_.warnings_.size() < issueLimit_) table_.warnings_.push_back(warning);
        ++table_.warningCount_;
    }

private:
    void AddRow() {
        ++table_.blocks_.back().rows;
        ++table_.rowCount_;
    }

    BinaryTable& table_;
    std::size_t issueLimit_;
};

BinaryTable::BinaryTable(std::string path, std::size_t issueLimit) : path_(std::move(path)) {
    Indexer indexer(*this, issueLimit);
    BinaryPluReader reader(indexer);
    opened_ = ReadFilePieces(
        path_, [&reader](const char* data, std::size_t size) { reader.Feed(data, size); });
    if (opened_ && !reader.Finish()) fault_ = reader.Fault();
}

// The reader expects the magic first, so it is fed by hand and the block seems to follow it
// directly. A block at offset 1000 then appears at the magic's size, and a shift of 1000 less that
// size restores 1000.
std::vector<TableRow> BinaryTable::BlockRows(const BlockSpan& block) const {
    std::vector<TableRow> rows;
    RowCollector collector(rows, block.offset - kBinaryMagic.size());
    BinaryPluReader reader(collector);
    reader.Feed(kBinaryMagic.data(), kBinaryMagic.size());
    // The length comes from the rows counted in the first read, so nothing behind the last counted
    // record is read again.
    ReadFilePieces(
        path_, [&reader](const char* data, std::size_t size) { reader.Feed(data, size); },
        block.offset, kBlockHeaderSize + block.rows * block.recordSize);
    return rows;
}

std::vector<TableRow> BinaryTable::Rows(std::size_t first, std::size_t count) const {
    std::vector<TableRow> rows;
    // Finds the first block that starts after row `first`; the one before it holds the row. With
    // first rows 0, 100 and 250, row 120 finds 250, steps back to 100 and skips 20 rows.
    auto block =
        std::upper_bound(blocks_.begin(), blocks_.end(), first,
                         [](std::size_t row, const BlockSpan& b) { return row < b.firstRow; });
    if (block == blocks_.begin()) return rows;
    for (--block; block != blocks_.end() && rows.size() < count; ++block) {
        const std::vector<TableRow> blockRows = BlockRows(*block);
        // Only the first block visited can have rows to skip. When `first` is past the last row,
        // the skip covers the whole block and the result is empty.
        const std::size_t skip = first > block->firstRow ? first - block->firstRow : 0;
        for (std::size_t i = skip; i < blockRows.size() && rows.size() < count; ++i)
            rows.push_back(blockRows[i]);
    }
    return rows;
}

std::optional<std::size_t> BinaryTable::RowAt(std::uint64_t offset) const {
    auto block =
        std::upper_bound(blocks_.begin(), blocks_.end(), offset,
                         [](std::uint64_t at, const BlockSpan& b) { return at < b.offset; });
    if (block == blocks_.begin()) return std::nullopt;
    --block;
    const std::uint64_t intoBlock = offset - block->offset;
    // Bytes of the header count as record 0; behind it, whole record sizes are counted, so byte 3
    // of the third record gives 2.
    const std::uint64_t record =
        intoBlock < kBlockHeaderSize ? 0 : (intoBlock - kBlockHeaderSize) / block->recordSize;
    // Reached for a block without counted rows and for offsets behind the last counted record.
    if (record >= block->rows) return std::nullopt;
    return block->firstRow + static_cast<std::size_t>(record);
}

}  // namespace pluconv::web
