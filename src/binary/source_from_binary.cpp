#include "binary/source_from_binary.h"

#include <charconv>
#include <system_error>
#include <utility>

#include "article/plu_fields.h"
#include "article/scaled_decimal.h"
#include "article/spreadsheet_columns.h"
#include "base/code_pages.h"
#include "base/fixed_width.h"
#include "base/printf_columns.h"
#include "base/quoted_bytes.h"
#include "base/white_space.h"

namespace pluconv {
namespace {

// Goes after a text that the cut to 28 bytes must drop.
constexpr char kCutCharacter = '.';

// How the source text stands for the 28 stored bytes.
struct SourceText {
    std::string_view bytes;
    bool cut;  // followed by kCutCharacter
};

// The conversion trims the text, then cuts it to the field or fills it with
// spaces. So the filling spaces can go; a rest that ends in other white
// space, which the trimming would take, keeps the whole field and goes on
// past it. White space in front, a comma or an LF no line can give.
// A spreadsheet's cell may hold a comma; a line end inside it reads as a
// space and 0x98 has no character to write.
std::optional<SourceText> SourceTextOf(std::string_view stored, bool spreadsheet) {
    const std::size_t last = stored.find_last_not_of(' ');
    if (last == std::string_view::npos) return SourceText{{}, false};
    const std::string_view text = stored.substr(0, last + 1);
    const std::string_view unwritable = spreadsheet ? std::string_view("\n\r\x98") : ",\n";
    if (IsWhiteSpace(text.front()) || text.find_first_of(unwritable) != std::string_view::npos)
        return std::nullopt;
    if (IsWhiteSpace(text.back())) return SourceText{stored, true};
    return SourceText{text, false};
}

// The shortest decimal that reads back as exactly `value`: the scan rounds
// correctly, as from_chars does.
void AppendDecimal(std::string& out, float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error == std::errc{}) out.append(text, end);
}

int FlagBit(std::uint16_t flags, std::uint16_t bit) {
    return (flags & bit) != 0 ? 1 : 0;
}

// A cell quoted by RFC 4180 when it holds a quote, the separator or a line end.
void AppendCell(std::string& out, std::string_view cell, char separator) {
    if (cell.find_first_of(std::string{'"', '\r', '\n', separator}) == std::string_view::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string SpreadsheetHeader(const SpreadsheetStyle& style) {
    std::string header;
    for (const std::string_view name : kColumnNames) {
        if (!header.empty()) header += style.separator;
        header += name;
    }
    header += kLineEnd;
    return header;
}

void SourceFromBinary::Separate() {
    lines_ += spreadsheet_ ? spreadsheet_->separator : ',';
}

void SourceFromBinary::AppendDecimalCell(float value) {
    if (!spreadsheet_ || !spreadsheet_->decimalComma) {
        AppendDecimal(lines_, value);
        return;
    }
    std::string decimal;
    AppendDecimal(decimal, value);
    for (char& c : decimal)
        if (c == '.') c = ',';
    AppendCell(lines_, decimal, spreadsheet_->separator);
}

void SourceFromBinary::AppendText(std::string_view text, bool cut) {
    if (!spreadsheet_) {
        lines_ += text;
        if (cut) lines_ += kCutCharacter;
        return;
    }
    std::string utf8 = Cp1251ToUtf8(text);
    if (cut) utf8 += kCutCharacter;
    AppendCell(lines_, utf8, spreadsheet_->separator);
    Separate();
}

void SourceFromBinary::OnBlock(const BlockInfo& block) {
    const bool plu = block.operation == Operation::kPluData;
    if (plu && shortPluBlock_) {
        Lose(shortPluBlock_->offset, "PLU block",
             std::to_string(kRecordsPerBlock) + " records before another PLU block",
             std::to_string(shortPluBlock_->count), "short-block");
        losses_.back().values.push_back({"records", std::to_string(kRecordsPerBlock)});
    }
    shortPluBlock_.reset();
    if (plu && block.count < kRecordsPerBlock) shortPluBlock_ = block;
}

void SourceFromBinary::OnPluRecord(const BlockInfo&, const PluRecordView& r) {
    const std::size_t lossesBefore = losses_.size();
    LoseWarnings(r.offset);
    const std::optional<SourceText> text = SourceTextOf(r.text, spreadsheet_.has_value());
    const std::optional<float> price = UnroundScaled(r.price, 100);
    const std::optional<float> field10 = UnroundScaled(r.field10, 1);
    const std::string fromUnsignedFloat = "a value that an unsigned single-precision decimal gives";
    if (r.pluno < 0)
        Lose(r.offset, "PLU record: PLU number", "0 or more", std::to_string(r.pluno),
             "negative-pluno");
    if (!text) {
        Lose(r.offset, "PLU record: text",
             spreadsheet_ ? "no white space in front, no line end and no byte 0x98"
                          : "no white space in front, no comma and no LF",
             QuotedBytes(r.text), spreadsheet_ ? "sheet-text" : "text");
    }
    if (!price)
        Lose(r.offset, "PLU record: price", fromUnsignedFloat, std::to_string(r.price), "price");
    if (!field10)
        Lose(r.offset, "PLU record: field10", fromUnsignedFloat, std::to_string(r.field10),
             "field10");
    if (losses_.size() != lossesBefore) return;

    std::string& out = lines_;
    AppendInteger(out, r.pluno);
    Separate();
    out += r.itemCode;
    Separate();
    AppendInteger(out, r.field3);
    Separate();
    AppendDecimalCell(*price);
    for (const int value :
         {int{r.field5}, int{r.field6}, int{r.field7}, int{r.field8}, int{r.field9}}) {
        Separate();
        AppendInteger(out, value);
    }
    Separate();
    AppendDecimalCell(*field10);
    for (const std::uint16_t bit : {kFlagField11, kFlagField12, kFlagField13}) {
        Separate();
        AppendInteger(out, FlagBit(r.flags, bit));
    }
    Separate();
    AppendText(text->bytes, text->cut);
    out += kLineEnd;
}

void SourceFromBinary::OnCommand(const BlockInfo& block, const CommandView& command) {
    if (LoseWarnings(command.offset)) return;
    if (spreadsheet_)
        lines_.append(kCommandColumn, spreadsheet_->separator);  // the cells before it
    if (block.operation == Operation::kAllPlus) {
        lines_ += "D:A";
    } else {
        lines_ += "D:";
        AppendInteger(lines_, command.pluNumber);
    }
    lines_ += kLineEnd;
}

void SourceFromBinary::OnWarning(const Diagnostic& warning) {
    warnings_.push_back(warning);
}

bool SourceFromBinary::LoseWarnings(std::uint64_t offset) {
    const bool any = !warnings_.empty();
    for (Diagnostic& warning : warnings_) {
        warning.offset = offset;
        losses_.push_back(std::move(warning));
    }
    warnings_.clear();
    return any;
}

void SourceFromBinary::Lose(std::uint64_t offset, std::string field, std::string expected,
                            std::string found, const char* loss) {
    losses_.push_back(BinaryFinding(DiagnosticKind::kBinaryLoss, offset, std::move(field),
                                    std::move(expected), std::move(found)));
    losses_.back().values = {{"loss", loss}};
}

}  // namespace pluconv
