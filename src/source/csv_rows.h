#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "article/d_command.h"
#include "article/plu_fields.h"
#include "article/spreadsheet_columns.h"
#include "io/line_conversion.h"
#include "source/csv_records.h"
#include "source/source_checks.h"

namespace pluconv {

// Where each stretch of a row's source line came from: the cell it was
// taken from, or the row's start for a cell the row lacks.
class CellPlaces final : public LinePlaces {
public:
    void Clear() { stretches_.clear(); }
    void Add(std::size_t offset, InputPlace place) { stretches_.push_back({offset, place}); }
    InputPlace Place(std::size_t column) const override;

private:
    struct Stretch {
        std::size_t offset;
        InputPlace place;
    };
    std::vector<Stretch> stretches_;
};

// The rows of a spreadsheet's CSV as the articles and commands of source
// lines. A header row maps the columns by name; without one the columns
// are those of a source line. Each numeric cell is read on its own into the
// plain number it holds, so a row becomes the source line that stands for
// it, which `checks` scans and tells about as any other line, at the cells'
// places; its text keeps its commas.
class CsvRows {
public:
    // Without `takesCommands` a command row is told and skipped.
    CsvRows(LineConversion& conversion, SourceChecks& checks, SourceChecks::PluScan scan,
            bool takesCommands);

    // The next row that gives an article or a command. False at the end of
    // the input, and when it cannot be converted (the conversion is refused,
    // after saying why).
    bool Next();

    // The row's command; none for an article.
    const std::optional<DCommand>& Command() const { return command_; }
    // The row's article, valid until the next call.
    const PluFields& Fields() const { return fields_; }
    // The source line of the row's article up to its text.
    std::string_view NumericPart() const { return std::string_view(line_).substr(0, textStart_); }
    // Tells about the row's text, at its cell.
    void ReportText(DiagnosticKind kind, std::string message, DiagnosticValues values) {
        const InputPlace at = places_.Place(textStart_ + 1);
        conversion_.diagnostics.Report(kind, at.line, at.column, std::move(message),
                                       std::move(values));
    }

private:
    bool ReadHeader();
    bool MapHeader();
    void DecideEncoding();
    // A row that gives nothing returns false.
    bool TakeRow();
    bool TakeCommand(const CsvCell& cell);
    void AppendNumber(std::size_t field, const CsvCell* cell);
    void Report(DiagnosticKind kind, const CsvCell& cell, std::string message,
                DiagnosticValues values);
    std::string ColumnName(std::size_t column) const;

    static constexpr int kNoCell = -1;

    LineConversion& conversion_;
    SourceChecks& checks_;
    CsvRecords records_;
    const SourceChecks::PluScan scan_;
    const bool takesCommands_;
    bool decimalComma_;
    bool encodingDecided_;
    bool exponentSeen_ = false;
    std::array<int, kColumnCount> cellOf_{};  // the cell of each column, or kNoCell
    std::array<std::string, kColumnCount> headerNames_;
    std::size_t width_ = kTextColumn + 1;  // the cells a row should have
    std::vector<CsvCell> cells_;
    std::string line_;
    std::size_t textStart_ = 0;
    CellPlaces places_;
    std::optional<DCommand> command_;
    PluFields fields_;
    bool headerRead_ = false;
    std::uint64_t emptyLinesCounted_ = 0;
};

}  // namespace pluconv
