/*
 * Formats the records of a binary PLU file for people and for programs. The reader calls a writer
 * for each block and then for what the block holds; each call builds its row or object in a reused
 * string and appends it to the shared DumpOutput, so no row waits for a later one. All three
 * formats take their fields from kDumpedFields, whose first entry is the PLU number, the only one
 * of them a command fills. The constructors already write the header or the opening bracket, and
 * the JSON document is complete only after End.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "article/record_fields.h"
#include "base/code_pages.h"
#include "base/digits.h"
#include "binary/binary_diff.h"
#include "diagnostic_printer.h"
#include "dump.h"

// How the dump shows a record's fields, and the formats it writes records
// in: aligned columns, JSON and CSV.
namespace pluconv::cli {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts code points by leaving out UTF-8 continuation bytes, those of the form 10xxxxxx: the two
// bytes D0 90 of a Cyrillic letter count as one character.
std::size_t CharacterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuationByte(c); }));
}

bool IsControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

}  // namespace

void AppendTableRow(std::string& out, std::span<const TableColumn> columns,
                    std::span<const std::string> cells) {
    const std::size_t begin = out.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A row may have fewer cells than there are columns, as a command's does; the rest are
        // treated as empty.
        const std::string_view cell = i < cells.size() ? std::string_view(cells[i]) : "";
        const std::size_t count = CharacterCount(cell);
        // The sizes are unsigned, so the comparison keeps a wide cell from wrapping the
        // difference: at width 6, four characters get 2 spaces and eight get none.
        const std::size_t fill = columns[i].width > count ? columns[i].width - count : 0;
        if (i > 0) out += ' ';
        if (columns[i].rightAligned) out.append(fill, ' ');
        const std::size_t at = out.size();
        out += cell;
        // Runs on the cell just appended and swaps byte for byte, so the count taken above still
        // holds. The bytes of multi-byte characters are 0x80 or more and are not touched.
        std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), IsControl, '?');
        if (!columns[i].rightAligned) out.append(fill, ' ');
    }
    // Trailing spaces are trimmed, but not past `begin`, since `out` may hold earlier text that
    // ends in spaces. A row of blank cells becomes a bare LF.
    const std::size_t end = out.find_last_not_of(' ');
    out.resize(end == std::string::npos || end < begin ? begin : end + 1);
    out += '\n';
}

void AppendTableHeader(std::string& out, std::span<const TableColumn> columns) {
    std::vector<std::string> headers;
    for (const TableColumn& column : columns) headers.emplace_back(column.header);
    AppendTableRow(out, columns, headers);
}

void RecordWriter::OnWarning(const Diagnostic& warning) {
    out_.Flush();  // after the rows before it, where both go to one terminal
    ReportFinding(inputName_, warning);
}

namespace {

// The heading is measured in bytes while AppendTableRow pads by characters, so the two agree only
// for ASCII headings.
constexpr std::size_t Width(std::string_view header, std::size_t values) {
    return std::max(header.size(), values);
}

// OperationName picks these by position, so reordering them changes what the rows say. The longest
// has 10 characters, one more than the heading "operation", and so sets the column's width.
constexpr std::string_view kOperationNames[] = {"article", "delete one", "delete all"};

constexpr std::size_t LongestOperationName() {
    std::size_t longest = 0;
    for (const std::string_view name : kOperationNames) longest = std::max(longest, name.size());
    return longest;
}

// Every field is bounded by its bytes; only the block number grows with
// the file, and six digits cover blocks up to nearly eight million articles.
constexpr auto kColumns = [] {
    // Block and operation come first, then kDumpedFields in its own order; OnPluRecord must push
    // its cells in the same order, as nothing else ties a cell to its heading.
    std::array<TableColumn, 2 + kDumpedFields.size()> columns{};
    columns[0] = {"block", 6, true};
    columns[1] = {"operation", Width("operation", LongestOperationName()), false};
    for (std::size_t i = 0; i < kDumpedFields.size(); ++i) {
        const RecordField& field = FieldOf(kDumpedFields[i]);
        columns[2 + i] = {field.heading, Width(field.heading, field.widest), field.IsNumber()};
    }
    return columns;
}();

std::string_view OperationName(Operation operation) {
    switch (operation) {
        case Operation::kPluData:
            return kOperationNames[0];
        case Operation::kOnePlu:
            return kOperationNames[1];
        case Operation::kAllPlus:
            return kOperationNames[2];
    }
    // A value that matches no case gives an empty name, which the table shows as a blank cell.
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

    // Raised before the block's records arrive, so the rows of the first block show 1.
    void OnBlock(const BlockInfo&) override { ++block_; }

    void OnPluRecord(const BlockInfo& block, const PluRecordView& r) override {
        const PluRecordValues values = ValuesOf(r);
        std::vector<std::string> cells{std::to_string(block_),
                                       std::string(OperationName(block.operation))};
        for (const PluField field : kDumpedFields)
            cells.push_back(ShownValue(FieldOf(field), values, codePage_));
        Row(cells);
    }

    void OnCommand(const BlockInfo& block, const CommandView& command) override {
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

namespace {

// A JSON string of valid UTF-8: quotes, backslashes and control characters escaped.
void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += kHexDigits[b >> 4];
            out += kHexDigits[b & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// The output is one array, streamed: each block opens when the reader
// reaches its header and closes at the next block or at the end, so that a
// fault still leaves a whole document.
class JsonWriter final : public RecordWriter {
public:
    JsonWriter(DumpOutput& out, CodePage codePage, std::string inputName)
        : RecordWriter(out, codePage, std::move(inputName)) {
        // Written before any block is seen, so that End still completes an empty array when the
        // input holds none.
        out_.Append("[");
    }

    void OnBlock(const BlockInfo& block) override {
        CloseBlock();
        // The separator goes in front of a block, not behind it, because a streaming writer can't
        // know whether another follows. The assignment also discards the last record's text.
        text_ = blocks_++ == 0 ? "\n" : ",\n";
        text_ += "{\"offset\":" + std::to_string(block.offset) +
                 ",\"operation\":" + std::to_string(static_cast<int>(block.operation)) +
                 ",\"records\":[";
        out_.Append(text_);
        blockOpen_ = true;
        // Starts again with each block, so that its first record gets no comma.
        records_ = 0;
    }

    // Numbers as stored: the price in hundredths.
    void OnPluRecord(const BlockInfo&, const PluRecordView& r) override {
        const PluRecordValues values = ValuesOf(r);
        BeginRecord(r.offset, r.pluno);
        // Skips the PLU number, which BeginRecord has already written; without this the key would
        // appear twice.
        for (const PluField field : std::span(kDumpedFields).subspan(1)) {
            const RecordField& f = FieldOf(field);
            if (f.IsNumber()) {
                Number(f.key, f.number(values));
            } else {
                Key(f.key);
                AppendJsonString(text_, ShownValue(f, values, codePage_));
            }
        }
        EndRecord();
    }

    void OnCommand(const BlockInfo&, const CommandView& command) override {
        BeginRecord(command.offset, command.pluNumber);
        EndRecord();
    }

    void End() override {
        CloseBlock();
        out_.Append("\n]\n");
    }

private:
    void BeginRecord(std::uint64_t offset, std::int32_t pluno) {
        text_ = records_++ == 0 ? "\n {" : ",\n {";
        text_ += "\"offset\":" + std::to_string(offset);
        Number(FieldOf(PluField::kPluno).key, pluno);
    }
    // Brings its own leading comma, so a member must already stand before it; the offset that
    // BeginRecord writes is that member. The name is not escaped, so it must not need it.
    void Key(std::string_view name) {
        text_ += ",\"";
        text_ += name;
        text_ += "\":";
    }
    void Number(std::string_view name, std::int64_t value) {
        Key(name);
        text_ += std::to_string(value);
    }
    void EndRecord() {
        text_ += '}';
        out_.Append(text_);
    }
    // Writes nothing when no block is open, which covers both the first OnBlock and an End without
    // any block.
    void CloseBlock() {
        if (blockOpen_) out_.Append("\n]}");
        blockOpen_ = false;
    }

    std::string text_;
    std::uint64_t blocks_ = 0;
    std::uint64_t records_ = 0;
    bool blockOpen_ = false;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeJsonWriter(DumpOutput& out, CodePage codePage,
                                             std::string inputName) {
    return std::make_unique<JsonWriter>(out, codePage, std::move(inputName));
}

namespace {

// The fields after pluno, empty in a command's row.
constexpr std::size_t kFieldsAfterPluno = kDumpedFields.size() - 1;
constexpr std::string_view kRowEnd = "\r\n";

// The headings are the same keys that JSON uses. They are joined without quoting, so a key must
// hold no comma, quote or line end.
std::string Header() {
    std::string header = "block,operation";
    for (const PluField field : kDumpedFields) {
        header += ',';
        header += FieldOf(field).key;
    }
    return header;
}

// As RFC 4180 has it: a field with a comma, a quote, a CR or an LF is
// quoted, and its quotes doubled.
void AppendField(std::string& out, std::string_view value) {
    // The comma comes first here and in AppendNumber, so neither can start a row; BeginRow does
    // that with the block number.
    out += ',';
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += value;
        return;
    }
    out += '"';
    for (const char c : value) {
        // A value of 5" cut goes out as "5"" cut".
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
        out_.Append(Header());
        out_.Append(kRowEnd);
    }

    void OnBlock(const BlockInfo&) override { ++block_; }

    void OnPluRecord(const BlockInfo& block, const PluRecordView& r) override {
        const PluRecordValues values = ValuesOf(r);
        BeginRow(block, r.pluno);
        // Number fields also go through ShownValue, as in the table, where JSON writes the stored
        // number.
        for (const PluField field : std::span(kDumpedFields).subspan(1))
            AppendField(row_, ShownValue(FieldOf(field), values, codePage_));
        EndRow();
    }

    void OnCommand(const BlockInfo& block, const CommandView& command) override {
        BeginRow(block, command.pluNumber);
        // One comma for each field left empty, so that a command's row has as many fields as a
        // record's. With three such fields the row would end in ",,,".
        row_.append(kFieldsAfterPluno, ',');
        EndRow();
    }

private:
    void BeginRow(const BlockInfo& block, std::int32_t pluno) {
        // Assigning drops the row before it, so each row must begin here.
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
