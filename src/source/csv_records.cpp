/*
 * Splits the physical lines of a LineReader into CSV records. Next gathers lines until Walk
 * reports a finished record, while Begin strips what precedes the first one and settles the
 * separator. Cell bytes gather without their quotes in one buffer, bytes_, and a cell holds only
 * an offset and a length until the record is complete, when Next turns them into views. state_
 * survives from one line to the next, so that a quoted cell can span lines, and refused_ ends the
 * reading for good.
 */
#include "source/csv_records.h"

#include <algorithm>
#include <array>

namespace pluconv {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};

// The most used separator of a line outside its quotes.
char SeparatorOf(std::string_view line) {
    std::array<std::size_t, kSeparators.size()> counts{};
    bool quoted = false;
    for (const char c : line) {
        // A doubled quote flips the flag twice, so the cell stays quoted.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        for (std::size_t i = 0; i < kSeparators.size(); ++i)
            if (c == kSeparators[i]) ++counts[i];
    }
    // max_element gives the first of equal counts, so a tie goes to the earlier separator and a
    // line without separators gives ','.
    const auto most = std::max_element(counts.begin(), counts.end());
    return kSeparators[static_cast<std::size_t>(most - counts.begin())];
}

}  // namespace

CsvRecords::CsvRecords(LineReader& reader, Diagnostics& diagnostics, char separator)
    : reader_(reader), diagnostics_(diagnostics), separator_(separator) {}

bool CsvRecords::Refuse(DiagnosticKind kind, std::uint64_t line, std::size_t column,
                        std::string message, DiagnosticValues values) {
    refused_ = true;
    diagnostics_.Report(kind, line, column, std::move(message), std::move(values));
    return false;
}

bool CsvRecords::Begin(std::string_view& line) {
    begun_ = true;
    if (line.starts_with(kUtf8Mark)) {
        mark_ = true;
        line.remove_prefix(kUtf8Mark.size());
    }
    // A line of exactly five bytes is needed: "sep=;" makes ';' the separator, even over one given
    // to the constructor.
    if (line.size() == 5 && line.starts_with("sep=")) {
        separator_ = line[4];
        return false;
    }
    if (separator_ == 0) separator_ = SeparatorOf(line);
    return true;
}

bool CsvRecords::Next(std::vector<CsvCell>& cells) {
    cells.clear();
    bytes_.clear();
    state_ = State::kCellStart;
    for (SourceLine read; !refused_;) {
        if (!reader_.Next(read)) {
            // A failed read gives no quote error, as the closing quote may lie in what was not
            // read.
            if (reader_.Failed() || state_ != State::kQuoted) return false;
            return Refuse(DiagnosticKind::kUnclosedQuote, quoteLine_, quoteColumn_,
                          "the quote opened here is not closed before the input ends", {});
        }
        std::string_view line = read.text;
        // Within quotes an empty line is part of the cell and adds a space.
        if (state_ != State::kQuoted && line.empty()) {
            ++emptyLines_;
            continue;
        }
        // Columns count from after a byte-order mark, as editors show the line.
        if (!begun_ && !Begin(line)) continue;
        if (state_ == State::kQuoted) {
            // Told once for the cell, at its first line end.
            if (reader_.LineNumber() == quoteLine_ + 1)
                diagnostics_.Report(DiagnosticKind::kLineEndInQuotes, cell_.line, cell_.column,
                                    "a line end inside a quoted cell is read as a space");
            bytes_ += ' ';
        }
        const bool ended = Walk(line, cells);
        // Tested after each physical line, so an unclosed quote cannot gather the whole input in
        // bytes_.
        if (bytes_.size() > LineReader::kMaxLineLength) {
            return Refuse(
                DiagnosticKind::kLineTooLong, cells.empty() ? cell_.line : cells[0].line, 1,
                "the record is longer than " + std::to_string(LineReader::kMaxLineLength) +
                    " bytes, the most a line may have: the conversion fails",
                {{"form", "record"}, {"limit", std::to_string(LineReader::kMaxLineLength)}});
        }
        if (!ended) continue;
        // bytes_ no longer grows, so views into it hold. For the line ab,"c" it is "abc", with
        // cells at offsets 0 and 2.
        for (CsvCell& cell : cells)
            cell.text = std::string_view(bytes_).substr(cell.textStart, cell.text.size());
        return true;
    }
    return false;
}

bool CsvRecords::Walk(std::string_view line, std::vector<CsvCell>& cells) {
    const std::uint64_t lineNumber = reader_.LineNumber();
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        switch (state_) {
            case State::kCellStart:
                cell_ = {{}, lineNumber, 1 + at, bytes_.size()};
                if (c == '"') {
                    quoteLine_ = lineNumber;
                    quoteColumn_ = 1 + at;
                    state_ = State::kQuoted;
                } else if (c == separator_) {
                    EndCell(cells);
                } else {
                    bytes_ += c;
                    state_ = State::kUnquoted;
                }
                break;
            // A quote past the first byte of an unquoted cell is plain text: a"b stays a"b.
            case State::kUnquoted:
                if (c == separator_) {
                    EndCell(cells);
                } else {
                    // The run up to the next separator at once.
                    const std::size_t end = std::min(line.find(separator_, at), line.size());
                    bytes_.append(line.substr(at, end - at));
                    // The loop's ++at then lands on the separator; end is beyond at, since c is
                    // not one.
                    at = end - 1;
                }
                break;
            case State::kQuoted:
                if (c == '"') {
                    state_ = State::kQuoteInQuoted;
                } else {
                    const std::size_t end = std::min(line.find('"', at), line.size());
                    bytes_.append(line.substr(at, end - at));
                    at = end - 1;
                }
                break;
            // A second quote stands for one quote byte, so "a""b" reads a"b; a separator ends the
            // cell.
            case State::kQuoteInQuoted:
                if (c == '"') {
                    bytes_ += c;
                    state_ = State::kQuoted;
                } else if (c == separator_) {
                    EndCell(cells);
                } else {
                    // Bytes after the closing quote belong to the cell.
                    bytes_ += c;
                    state_ = State::kUnquoted;
                }
                break;
        }
    }
    // The cell goes on in the next line, with state_ and cell_ kept.
    if (state_ == State::kQuoted) return false;
    // After a last separator one empty cell remains: "a," gives a second cell at column 3.
    if (state_ == State::kCellStart) cell_ = {{}, lineNumber, 1 + line.size(), bytes_.size()};
    EndCell(cells);
    return true;
}

void CsvRecords::EndCell(std::vector<CsvCell>& cells) {
    // The text's length for now: the bytes may move before the record ends.
    cell_.text = std::string_view(bytes_.data(), bytes_.size() - cell_.textStart);
    cells.push_back(cell_);
    state_ = State::kCellStart;
}

}  // namespace pluconv
