#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "binary/binary_plu_reader.h"

namespace pluconv {

// How the rows of a spreadsheet are written: RFC 4180 cells split at
// `separator`, the decimals with a comma for their point or not, texts as
// UTF-8 from the scale's Windows-1251, a command in the last column.
struct SpreadsheetStyle {
    char separator = ',';
    bool decimalComma = false;
};

// The header row of a spreadsheet of that style, with its line end.
std::string SpreadsheetHeader(const SpreadsheetStyle& style);

// Plugs into a BinaryPluReader and appends, for every record, the source
// line that the conversion to binary turns back into the same bytes: a PLU
// line, or "D:A" or "D:n" for a command, each ended by CR LF.
//
// A record that no line gives back gets no line, and a loss at the record's
// offset instead: whatever the reader warns about, a negative PLU number, a
// price or field10 that no non-negative decimal of single precision gives,
// and a text that starts with white space or holds a comma or an LF. A PLU
// block of fewer than eight records that another PLU block follows is a
// loss too, at its own offset: its lines are written, but the conversion
// would gather them with the next block's.
//
// So when the reader finds the file valid and no loss came, the lines
// convert into the file read, byte for byte.
//
// With a spreadsheet style it writes the rows of a spreadsheet instead, which
// the conversion from CSV reads back into the same bytes: a text may then
// hold commas and quotes, but not the byte 0x98, which has no character. The caller owns the lines
// and the losses and may take them away between the reader's Feed calls.
class SourceFromBinary final : public BinaryPluVisitor {
public:
    SourceFromBinary(std::string& lines, std::vector<Diagnostic>& losses)
        : lines_(lines), losses_(losses) {}
    SourceFromBinary(std::string& rows, std::vector<Diagnostic>& losses,
                     const SpreadsheetStyle& style)
        : lines_(rows), losses_(losses), spreadsheet_(style) {}

    void OnBlock(const BlockInfo& block) override;
    void OnPluRecord(const BlockInfo& block, const PluRecordView& record) override;
    void OnCommand(const BlockInfo& block, const CommandView& command) override;
    void OnWarning(const Diagnostic& warning) override;

private:
    // Turns the warnings of the record at `offset` into losses; true when
    // there were any.
    bool LoseWarnings(std::uint64_t offset);
    // A record no source line gives back; `loss` names the case for a reader
    // that words it itself.
    void Lose(std::uint64_t offset, std::string field, std::string expected, std::string found,
              const char* loss);
    // Ends a cell: a comma, or the spreadsheet's separator.
    void Separate();
    void AppendDecimalCell(float value);
    void AppendText(std::string_view text, bool cut);

    std::string& lines_;
    std::vector<Diagnostic>& losses_;
    std::vector<Diagnostic> warnings_;        // of the record to come
    std::optional<BlockInfo> shortPluBlock_;  // the last block, when it is one
    std::optional<SpreadsheetStyle> spreadsheet_;
};

}  // namespace pluconv
