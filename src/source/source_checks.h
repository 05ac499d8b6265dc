#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "article/d_command.h"
#include "article/field_storage.h"
#include "article/plu_fields.h"
#include "io/line_conversion.h"
#include "source/fast_plu_scan.h"
#include "source/field_messages.h"
#include "source/plain_article_fits.h"
#include "source/scan_plu_line.h"

namespace pluconv {

// Where a byte of a line put together from elsewhere stands in the input.
struct InputPlace {
    std::uint64_t line;
    std::size_t column;
};
class LinePlaces {
public:
    // The place of the line's 1-based byte column.
    virtual InputPlace Place(std::size_t column) const = 0;

protected:
    ~LinePlaces() = default;
};

// The layout a conversion writes, given as a type, so that the common
// line's check is made for it.
template <const StorageLayout& kLayout>
struct LayoutOf {};

// What a forward conversion tells about the source lines it reads, and the
// counts of its summary. Without an observer it only counts, and converts
// texts when the source is UTF-8.
class SourceChecks {
public:
    template <const StorageLayout& kLayout>
    SourceChecks(LineConversion& conversion, LayoutOf<kLayout> /*layout*/)
        : SourceChecks(conversion, kLayout, &PlainArticleFits<kLayout>) {}

    // Every line read comes here first. Returns the line to convert: a UTF-8
    // source loses its byte-order mark.
    std::string_view Begin(const SourceLine& line) {
        return reader_.LineNumber() == 1 ? BeginFile(line) : line.text;
    }

    // Scans a PLU line into all of `fields` with `scan` (the tolerant scan,
    // or type 1's plain one), fits its text for the scale and tells what the
    // output cannot hold. False for a line that gives no article.
    using PluScan = bool (*)(std::string_view, PluFields&, ScanEnd*);
    bool ScanArticle(std::string_view line, PluFields& fields, PluScan scan) {
        // The common line: plain bytes in one walk, and nothing to tell.
        if (encoding_ == SourceEncoding::kBytes && FastScanPluLine(line, fields) &&
            (!diagnostics_ || (fields.text.size() <= layout_.textWidth && plainFits_(fields) &&
                               !Repeats(fields.pluno)))) {
            ++summary_.articles;
            return true;
        }
        return ScanArticleCarefully(line, fields, scan);
    }

    // A spreadsheet row, as a PLU line of its thirteen numeric fields whose
    // text runs from `textStart` to the line's end, commas and all. What is
    // told about it is placed by `places`.
    bool ScanRow(std::string_view line, std::size_t textStart, PluFields& fields, PluScan scan,
                 const LinePlaces& places);
    // A D command of a spreadsheet row, whose cell `places` places.
    void RowCommand(std::string_view cell, std::string_view argument, const DCommand& command,
                    const LinePlaces& places);
    // The texts read from here on are UTF-8, whatever the conversion was given.
    void TextsAreUtf8() { encoding_ = SourceEncoding::kUtf8; }

    void Blank() { ++summary_.skipped; }
    void Command(std::string_view line, std::string_view argument, const DCommand& command);
    // An empty or stop line ended the input.
    void EndOfInput(std::string_view line);

private:
    using PlainFits = bool (*)(const PluFields&);
    SourceChecks(LineConversion& conversion, const StorageLayout& layout, PlainFits plainFits);

    bool ScanArticleCarefully(std::string_view line, PluFields& fields, PluScan scan);
    std::string_view BeginFile(const SourceLine& line);

    struct Finding {
        DiagnosticKind kind;
        LineMessage message;
    };

    void Rejected(std::string_view line);
    // Why the scan stopped, and the numbers the output cannot hold.
    void DescribeNumbers(std::string_view line, const PluFields& fields,
                         std::vector<Finding>& found) const;
    void Report(DiagnosticKind kind, std::size_t column, std::string message,
                DiagnosticValues values = {});
    void CheckFirstLine(std::string_view line);
    // Marks the number seen; true when it was already.
    bool Repeats(std::int32_t pluno) {
        if (pluno < 0 || pluno >= kTrackedPlu) return false;
        std::uint64_t& word = seenPlu_[static_cast<std::size_t>(pluno) / 64];
        const std::uint64_t bit = std::uint64_t{1} << (pluno % 64);
        const bool seen = (word & bit) != 0;
        word |= bit;
        return seen;
    }

    // PLU numbers tracked for repeats: a bitmap of 125 KB.
    static constexpr std::int64_t kTrackedPlu = 1'000'000;
    std::string_view ForScale(std::string_view line, std::string_view text,
                              std::vector<Finding>& found);

    LineReader& reader_;
    Diagnostics& diagnostics_;
    ConversionSummary& summary_;
    SourceEncoding encoding_;
    const StorageLayout& layout_;
    const std::array<std::int64_t, kNumericFieldCount> largest_;
    const PlainFits plainFits_;  // ArticleFits for the layout, of a single-pass article
    ScanEnd scanEnd_;
    const LinePlaces* places_ = nullptr;  // set while a spreadsheet row is checked
    std::size_t rowTextStart_ = 0;
    std::vector<std::uint64_t> seenPlu_;  // one bit per PLU number below kTrackedPlu
    std::string text_;                    // a text converted for the scale
};

}  // namespace pluconv
