/*
 * Turns the blocks, PLU records and commands of a binary PLU file into rows of a text table. The
 * column widths are fixed at compile time in kColumns, so the constructor can append the header at
 * once and each row can go out as soon as its record is met. OnBlock advances the number that the
 * following OnPluRecord and OnCommand calls print, so it has to come before the records of its
 * block. Both build their cells in column order and leave the layout to Row.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "article/plu_fields.h"
#include "binary/plu_record_layout.h"
#include "record_writer.h"
#include "text_table.h"

namespace pluconv::cli {
namespace {

// digits10 is the number of decimal digits that every value of the type can hold, one fewer than
// its longest value has, hence the + 1; a signed type gets one more for the minus. For
// std::int32_t that is 9 + 1 + 1 = 11, the length of -2147483648; for std::uint8_t it is 2 + 1 =
// 3.
template <typename Number>
constexpr std::size_t kWidthOf = std::numeric_limits<Number>::digits10 + 1 +
                                 (std::numeric_limits<Number>::is_signed ? 1 : 0);

// A column has to fit its header too: "field5" takes 6 characters where a std::uint8_t needs 3, so
// that column is 6 wide.
constexpr std::size_t Width(std::string_view header, std::size_t values) {
    return std::max(header.size(), values);
}

// OperationName picks these by index, so their order matters; the column's width follows the
// longest of them.
constexpr std::string_view kOperationNames[] = {"article", "delete one", "delete all"};

constexpr std::size_t LongestOperationName() {
    std::size_t longest = 0;
    for (const std::string_view name : kOperationNames) longest = std::max(longest, name.size());
    return longest;
}

// Every field is bounded by its bytes; only the block number grows with
// the file, and six digits cover blocks up to nearly eight million articles.
constexpr TableColumn kColumns[] = {
    {"block", 6, true},
    {"operation", Width("operation", LongestOperationName()), false},
    {"PLU", Width("PLU", kWidthOf<std::int32_t>), true},
    {"item code", Width("item code", plu_field::kItemCode.size), false},
    {"text", plu_field::kText.size, false},
    {"price", Width("price", kWidthOf<std::int32_t> + 1), true},
    {"field3", Width("field3", kWidthOf<std::uint16_t>), true},
    {"field5", Width("field5", kWidthOf<std::uint8_t>), true},
    {"field6", Width("field6", kWidthOf<std::uint16_t>), true},
    {"field7", Width("field7", kWidthOf<std::uint8_t>), true},
    {"field8", Width("field8", kWidthOf<std::uint16_t>), true},
    {"field9", Width("field9", kWidthOf<std::uint16_t>), true},
    {"field10", Width("field10", kWidthOf<std::int32_t>), true},
    {"field11", Width("field11", 1), true},
    {"field12", Width("field12", 1), true},
    {"field13", Width("field13", 1), true},
};

std::string_view OperationName(Operation operation) {
    switch (operation) {
        case Operation::kPluData:
            return kOperationNames[0];
        case Operation::kOnePlu:
            return kOperationNames[1];
        case Operation::kAllPlus:
            return kOperationNames[2];
    }
    // A value that matches no case leaves its cell empty.
    return "";
}

class TableWriter final : public RecordWriter {
public:
    TableWriter(DumpOutput& out, CodePage codePage, std::string inputName)
        : RecordWriter(out, codePage, std::move(inputName)) {
        std::string header;
        AppendTableHeader(header, kColumns);
        out_.Append(header);
    }

    // Counted before the block's rows are written, so the first block shows as 1.
    void OnBlock(const BlockInfo&) override { ++block_; }

    void OnPluRecord(const BlockInfo& block, const PluRecordView& r) override {
        // Cells meet their columns by position alone: a column added or moved in kColumns needs
        // the same change here.
        Row({std::to_string(block_), std::string(OperationName(block.operation)),
             std::to_string(r.pluno), Utf8Of(r.itemCode, codePage_), StoredText(r.text, codePage_),
             Hundredths(r.price), std::to_string(r.field3), std::to_string(r.field5),
             std::to_string(r.field6), std::to_string(r.field7), std::to_string(r.field8),
             std::to_string(r.field9), std::to_string(r.field10),
             std::to_string(FlagBit(r.flags, kFlagField11)),
             std::to_string(FlagBit(r.flags, kFlagField12)),
             std::to_string(FlagBit(r.flags, kFlagField13))});
    }

    void OnCommand(const BlockInfo& block, const CommandView& command) override {
        // Only the first three columns are given; AppendTableRow takes the others as empty and
        // cuts the blanks they leave.
        Row({std::to_string(block_), std::string(OperationName(block.operation)),
             std::to_string(command.pluNumber)});
    }

private:
    void Row(const std::vector<std::string>& cells) {
        row_.clear();
        AppendTableRow(row_, kColumns, cells);
        out_.Append(row_);
    }

    std::uint64_t block_ = 0;
    std::string row_;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeTableWriter(DumpOutput& out, CodePage codePage,
                                              std::string inputName) {
    return std::make_unique<TableWriter>(out, codePage, std::move(inputName));
}

}  // namespace pluconv::cli
