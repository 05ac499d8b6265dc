#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "article/plu_fields.h"
#include "base/code_pages.h"
#include "binary/plu_record_layout.h"
#include "diagnostic_printer.h"
#include "dump.h"

// How the dump shows a record's fields, and the formats it writes records
// in: aligned columns, JSON and CSV.
namespace pluconv::cli {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CharacterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuationByte(c); }));
}

bool IsControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

}  // namespace

std::string Utf8Of(std::string_view bytes, CodePage codePage) {
    return codePage == CodePage::k866 ? Cp866ToUtf8(bytes) : Cp1251ToUtf8(bytes);
}

std::string StoredText(std::string_view bytes, CodePage codePage) {
    const std::size_t end = bytes.find_last_not_of(' ');
    return Utf8Of(bytes.substr(0, end == std::string_view::npos ? 0 : end + 1), codePage);
}

std::string Hundredths(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t cents = magnitude % 100;
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + (cents < 10 ? ".0" : ".") +
           std::to_string(cents);
}

void AppendTableRow(std::string& out, std::span<const TableColumn> columns,
                    std::span<const std::string> cells) {
    const std::size_t begin = out.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string_view cell = i < cells.size() ? std::string_view(cells[i]) : "";
        const std::size_t count = CharacterCount(cell);
        const std::size_t fill = columns[i].width > count ? columns[i].width - count : 0;
        if (i > 0) out += ' ';
        if (columns[i].rightAligned) out.append(fill, ' ');
        const std::size_t at = out.size();
        out += cell;
        std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), IsControl, '?');
        if (!columns[i].rightAligned) out.append(fill, ' ');
    }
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

template <typename Number>
constexpr std::size_t kWidthOf = std::numeric_limits<Number>::digits10 + 1 +
                                 (std::numeric_limits<Number>::is_signed ? 1 : 0);

constexpr std::size_t Width(std::string_view header, std::size_t values) {
    return std::max(header.size(), values);
}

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

    void OnBlock(const BlockInfo&) override { ++block_; }

    void OnPluRecord(const BlockInfo& block, const PluRecordView& r) override {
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
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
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
        out_.Append("[");
    }

    void OnBlock(const BlockInfo& block) override {
        CloseBlock();
        text_ = blocks_++ == 0 ? "\n" : ",\n";
        text_ += "{\"offset\":" + std::to_string(block.offset) +
                 ",\"operation\":" + std::to_string(static_cast<int>(block.operation)) +
                 ",\"records\":[";
        out_.Append(text_);
        blockOpen_ = true;
        records_ = 0;
    }

    void OnPluRecord(const BlockInfo&, const PluRecordView& r) override {
        BeginRecord(r.offset, r.pluno);
        text_ += ",\"itemCode\":";
        AppendJsonString(text_, Utf8Of(r.itemCode, codePage_));
        text_ += ",\"text\":";
        AppendJsonString(text_, StoredText(r.text, codePage_));
        Number("price", r.price);
        Number("field3", r.field3);
        Number("field5", r.field5);
        Number("field6", r.field6);
        Number("field7", r.field7);
        Number("field8", r.field8);
        Number("field9", r.field9);
        Number("field10", r.field10);
        Number("field11", FlagBit(r.flags, kFlagField11));
        Number("field12", FlagBit(r.flags, kFlagField12));
        Number("field13", FlagBit(r.flags, kFlagField13));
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
        Number("pluno", pluno);
    }
    void Number(const char* name, std::int64_t value) {
        text_ += ",\"";
        text_ += name;
        text_ += "\":";
        text_ += std::to_string(value);
    }
    void EndRecord() {
        text_ += '}';
        out_.Append(text_);
    }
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

constexpr std::string_view kHeader =
    "block,operation,pluno,itemCode,text,price,field3,field5,field6,field7,field8,field9,"
    "field10,field11,field12,field13";
// The fields after pluno, empty in a command's row.
constexpr std::size_t kFieldsAfterPluno = 13;
constexpr std::string_view kRowEnd = "\r\n";

// As RFC 4180 has it: a field with a comma, a quote, a CR or an LF is
// quoted, and its quotes doubled.
void AppendField(std::string& out, std::string_view value) {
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

    void OnBlock(const BlockInfo&) override { ++block_; }

    void OnPluRecord(const BlockInfo& block, const PluRecordView& r) override {
        BeginRow(block, r.pluno);
        AppendField(row_, Utf8Of(r.itemCode, codePage_));
        AppendField(row_, StoredText(r.text, codePage_));
        AppendField(row_, Hundredths(r.price));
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
        row_.append(kFieldsAfterPluno, ',');
        EndRow();
    }

private:
    void BeginRow(const BlockInfo& block, std::int32_t pluno) {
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
