/*
 * Writes the records of a binary PLU file as CSV, one row for each record or command. The header
 * goes out on construction, and each event then builds its row in a reused string and hands it to
 * the output whole. Every row has the header's 16 columns, so a change to the columns must be made
 * in the header, the record row and the command row's padding together.
 */
#include <cstdint>
#include <string>

#include "article/plu_fields.h"
#include "record_writer.h"

namespace pluconv::cli {
namespace {

constexpr std::string_view kHeader =
    "block,operation,pluno,itemCode,text,price,field3,field5,field6,field7,field8,field9,"
    "field10,field11,field12,field13";
// The fields after pluno, empty in a command's row.
constexpr std::size_t kFieldsAfterPluno = 13;
constexpr std::string_view kRowEnd = "\r\n";

// As RFC 4180 has it: a field with a comma, a quote, a CR or an LF is
// quoted, and its quotes doubled.
void AppendField(std::string& out, std::string_view value) {
    // The comma comes first, so this can't write a row's first column; BeginRow does that. A value
    // 5" pipe gives ,"5"" pipe" while plain text goes out unquoted.
    out += ',';
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += value;
        return;
    }
    out += '"';
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void AppendNumber(std::string& out, std::int64_t value) {
    out += ',';
    out += std::to_string(value);
}

class CsvWriter final : public RecordWriter {
public:
    CsvWriter(DumpOutput& out, CodePage codePage, std::string inputName)
        : RecordWriter(out, codePage, std::move(inputName)) {
        out_.Append(kHeader);
        out_.Append(kRowEnd);
    }

    // Counting happens before a block's rows are written, so the first block reported is number 1.
    void OnBlock(const BlockInfo&) override { ++block_; }

    void OnPluRecord(const BlockInfo& block, const PluRecordView& r) override {
        BeginRow(block, r.pluno);
        AppendField(row_, Utf8Of(r.itemCode, codePage_));
        AppendField(row_, StoredText(r.text, codePage_));
        AppendField(row_, Hundredths(r.price));
        // The values are widened to one type because a braced list in a range-for needs a single
        // element type. Their order is the header's.
        for (const std::int64_t value :
             {std::int64_t{r.field3}, std::int64_t{r.field5}, std::int64_t{r.field6},
              std::int64_t{r.field7}, std::int64_t{r.field8}, std::int64_t{r.field9},
              std::int64_t{r.field10}})
            AppendNumber(row_, value);
        for (const std::uint16_t bit : {kFlagField11, kFlagField12, kFlagField13})
            AppendNumber(row_, FlagBit(r.flags, bit));
        EndRow();
    }

    void OnCommand(const BlockInfo& block, const CommandView& command) override {
        BeginRow(block, command.pluNumber);
        // Three columns are written by now; 13 bare commas add the 13 empty ones, which makes 16.
        row_.append(kFieldsAfterPluno, ',');
        EndRow();
    }

private:
    void BeginRow(const BlockInfo& block, std::int32_t pluno) {
        // Assigning, not appending, drops the previous row.
        row_ = std::to_string(block_);
        AppendNumber(row_, static_cast<std::int64_t>(block.operation));
        AppendNumber(row_, pluno);
    }
    void EndRow() {
        row_ += kRowEnd;
        out_.Append(row_);
    }

    std::uint64_t block_ = 0;
    std::string row_;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeCsvWriter(DumpOutput& out, CodePage codePage,
                                            std::string inputName) {
    return std::make_unique<CsvWriter>(out, codePage, std::move(inputName));
}

}  // namespace pluconv::cli
