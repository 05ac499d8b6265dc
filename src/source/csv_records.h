#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "io/line_reader.h"

namespace pluconv {

// One cell of a record, its quotes taken off.
struct CsvCell {
    std::string_view text;
    std::uint64_t line;     // the physical line of its first byte
    std::size_t column;     // 1-based byte column of its first byte (its quote, if quoted)
    std::size_t textStart;  // offset of `text` in the record's line put together
};

// The records of a CSV file by RFC 4180, read through a line reader in
// bounded memory: cells split at the separator, quoted cells holding
// separators, doubled quotes and line ends (each read as a space, with a
// warning for the cell). Empty lines are skipped; a UTF-8 byte-order mark is dropped and
// does not count in the columns; a first line "sep=X" sets the separator.
class CsvRecords {
public:
    // A separator of 0 is found from the first record: the most used of
    // ',', ';' and tab outside quotes, ',' when it has none.
    CsvRecords(LineReader& reader, Diagnostics& diagnostics, char separator);

    // The next record; its cells stay valid until the next call. False at
    // the end of the input, and when the input cannot be read as CSV
    // (Refused(): it has been told why) or could not be read at all.
    bool Next(std::vector<CsvCell>& cells);

    char Separator() const { return separator_; }
    bool StartsWithMark() const { return mark_; }
    bool Refused() const { return refused_; }
    // Empty lines skipped so far.
    std::uint64_t EmptyLines() const { return emptyLines_; }

private:
    enum class State { kCellStart, kUnquoted, kQuoted, kQuoteInQuoted };

    // The first line: its mark and a "sep=" line. False when the line is
    // used up by them.
    bool Begin(std::string_view& line);
    // Walks one physical line; true when it ends the record.
    bool Walk(std::string_view line, std::vector<CsvCell>& cells);
    void EndCell(std::vector<CsvCell>& cells);
    bool Refuse(DiagnosticKind kind, std::uint64_t line, std::size_t column, std::string message,
                DiagnosticValues values);

    LineReader& reader_;
    Diagnostics& diagnostics_;
    char separator_;
    bool begun_ = false;
    bool mark_ = false;
    bool refused_ = false;
    std::uint64_t emptyLines_ = 0;
    State state_ = State::kCellStart;
    std::string bytes_;  // the record's cells, unquoted, one after another
    CsvCell cell_{};     // the cell being read; its text is filled at its end
    std::uint64_t quoteLine_ = 0;
    std::size_t quoteColumn_ = 0;
};

}  // namespace pluconv
