#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "binary/binary_diff.h"
#include "binary/binary_plu_reader.h"

namespace pluconv::web {

// One record of a binary PLU file, as a table shows it: an article, or a
// command that addresses one PLU number or all.
struct TableRow {
    Operation operation;
    // All of an article; of a command, its offset and PLU number (0 for all).
    PluRecordValues values;
};

// A binary PLU file read once through the library's reader, which checks
// it; it keeps where each block starts, so that any run of rows is read
// again from its own blocks only and a file of millions of records costs
// little memory beyond the file itself.
class BinaryTable {
public:
    // Keeps the first `issueLimit` warnings and counts the rest.
    BinaryTable(std::string path, std::size_t issueLimit);

    bool Opened() const { return opened_; }
    bool Valid() const { return opened_ && !fault_; }
    const std::optional<Diagnostic>& Fault() const { return fault_; }
    const std::vector<Diagnostic>& Warnings() const { return warnings_; }
    std::uint64_t WarningCount() const { return warningCount_; }

    std::size_t RowCount() const { return rowCount_; }
    // Up to `count` rows from row `first` (from 0).
    std::vector<TableRow> Rows(std::size_t first, std::size_t count) const;
    // The row of the record that the byte at `offset` belongs to, or the
    // first of the block whose header it is in; none where no record was read.
    std::optional<std::size_t> RowAt(std::uint64_t offset) const;

private:
    struct BlockSpan {
        std::uint64_t offset;
        std::size_t firstRow;
        std::size_t rows;
        std::uint16_t recordSize;
    };
    class Indexer;

    std::vector<TableRow> BlockRows(const BlockSpan& block) const;

    std::string path_;
    bool opened_ = false;
    std::optional<Diagnostic> fault_;
    std::vector<Diagnostic> warnings_;
    std::uint64_t warningCount_ = 0;
    std::vector<BlockSpan> blocks_;
    std::size_t rowCount_ = 0;
};

}  // namespace pluconv::web
