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
#include "source/plu_numbers_seen.h"
#include "source/quiet_losses.h"
#include "source/scan_plu_line.h"

namespace pluconv {

// How a conversion reads a PLU line: its exact scan, and the single pass
// that reads the common line to the same values.
struct PluScans {
    using Fast = FastScan (*)(std::string_view, PluFields&);
    using Exact = bool (*)(std::string_view, PluFields&, ScanEnd*);
    Fast fast;
    Exact exact;
};
inline constexpr PluScans kTolerantScan{FastScanPluLineTolerant, ScanPluLine};
inline constexpr PluScans kPlainScan{FastScanPluLine, ScanPluLinePlain};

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
        if (reader_.LineNumber() == 1) return BeginFile(line);
        if (pending_ != Pending::kNothing) DecideEncoding(line.text);
        return line.text;
    }

    // The exact scan a spreadsheet's rows are read with.
    using PluScan = PluScans::Exact;

    // Scans a PLU line into all of `fields` with kScan, fits its text for the
    // scale and tells what the output cannot hold. False for a line that
    // gives no article.
    template <const PluScans& kScan>
    bool ScanArticle(std::string_view line, PluFields& fields) {
        const FastScan plain = kScan.fast(line, fields);
        // The common line: plain bytes in one walk, and nothing to tell.
        if (plain && encoding_ == SourceEncoding::kBytes &&
            (!diagnostics_ ||
             (fields.text.size() <= layout_.textWidth && plainFits_(fields) &&
              !MayLoseQuietly(line, fields, plain) && !seen_.Mark(fields.pluno)))) {
            ++summary_.articles;
            return true;
        }
        return ScanArticleCarefully(line, fields, kScan.exact, plain);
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
    void TextsAreUtf8() {
        encoding_ = SourceEncoding::kUtf8;
        pending_ = Pending::kNothing;
    }

    void Blank() { ++summary_.skipped; }
    void Command(std::string_view line, std::string_view argument, const DCommand& command);
    // An empty or stop line ended the input.
    void EndOfInput(std::string_view line);

private:
    using PlainFits = bool (*)(const PluFields&);
    SourceChecks(LineConversion& conversion, const StorageLayout& layout, PlainFits plainFits);

    // With what the single pass gave, which may have read the line.
    bool ScanArticleCarefully(std::string_view line, PluFields& fields, PluScan exact,
                              FastScan plain);
    std::string_view BeginFile(const SourceLine& line);
    // At the first line with a byte above 0x7F: takes the source as UTF-8
    // or as bytes, or says once that a forced UTF-8 looks otherwise.
    void DecideEncoding(std::string_view line);
    // A byte-order mark decides at once.
    void DecideByMark();

    using Finding = LineFinding;

    void Rejected(std::string_view line);
    // Why the scan stopped, and the numbers the output cannot hold.
    void DescribeNumbers(std::string_view line, const PluFields& fields,
                         std::vector<Finding>& found) const;
    void Report(DiagnosticKind kind, std::size_t column, std::string message,
                DiagnosticValues values = {});
    void CheckFirstLine(std::string_view line);
    std::string_view ForScale(std::string_view line, std::string_view text,
                              std::vector<Finding>& found);

    LineReader& reader_;
    Diagnostics& diagnostics_;
    ConversionSummary& summary_;
    SourceEncoding encoding_;  // kBytes until kAuto is decided
    enum class Pending : std::uint8_t { kNothing, kDecide, kCheckUtf8 };
    Pending pending_;
    bool quietEncoding_ = false;  // told once that the source is not UTF-8
    const StorageLayout& layout_;
    const std::array<std::int64_t, kNumericFieldCount> largest_;
    const PlainFits plainFits_;           // ArticleFits for the layout, of a single-pass article
    ScanEnd scanEnd_;                     // where the last scan of a PLU line ended
    const LinePlaces* places_ = nullptr;  // set while a spreadsheet row is checked
    std::size_t rowTextStart_ = 0;
    PluNumbersSeen seen_;         // marked only when someone listens
    std::string text_;            // a text converted for the scale
    std::vector<Finding> found_;  // what the careful path found on its line
};

}  // namespace pluconv
