/*
 * Turns CSV records into the source lines they stand for and has them checked. Next takes a record
 * from records_, settles the text encoding, lets the first record choose the column map in
 * cellOf_, and gives rows to TakeRow, which either parses a D command or builds line_ from one
 * number per numeric field and the text. Meanwhile places_ notes which cell each stretch of line_
 * came from, so that a message about the line can point into the spreadsheet. A refusal is also
 * set in conversion_.refused.
 */
#include "source/csv_rows.h"

#include <algorithm>
#include <charconv>
#include <variant>

#include "base/code_pages.h"
#include "base/quoted_bytes.h"
#include "base/white_space.h"
#include "source/field_messages.h"
#include "source/scan_plu_line.h"

namespace pluconv {
namespace {

// What a spreadsheet may put between the digits of a number: a space, and
// the no-break and narrow no-break spaces in UTF-8 and Windows-1251.
constexpr std::string_view kThousandsSeparators[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xA0", " "};

// What a spreadsheet may put after a price: the rouble sign and the
// abbreviations of the word, in UTF-8 and Windows-1251.
constexpr std::string_view kCurrencySuffixes[] = {
    "\xE2\x82\xBD",               // ₽
    "\xD1\x80\xD1\x83\xD0\xB1.",  // руб.
    "\xD1\x80\xD1\x83\xD0\xB1",   // руб
    "\xD1\x80.",                  // р.
    "\xF0\xF3\xE1.",
    "\xF0\xF3\xE1",
    "\xF0.",  // the same in Windows-1251
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// Digits with at most one point, and a digit on one side of it at least.
bool IsPlainDecimal(std::string_view text) {
    // ".5" and "5." pass, "." does not. In "1.2.3" the second point falls into the fraction, where
    // AllDigits refuses it.
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return AllDigits(text);
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(point + 1);
    return (whole.empty() || AllDigits(whole)) && (fraction.empty() || AllDigits(fraction)) &&
           !(whole.empty() && fraction.empty());
}

// "4,6E+12", "4.6e12": what a spreadsheet makes of a long number.
bool IsScientific(std::string_view text) {
    // "4,6E+12" splits into "4,6" and "+12"; the sign is dropped, and the digits on both sides of
    // the comma let it pass. "E12" has no mantissa and fails.
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string_view::npos || e == 0) return false;
    std::string_view mantissa = text.substr(0, e);
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-'))
        exponent.remove_prefix(1);
    const std::size_t point = mantissa.find_first_of(".,");
    const bool mantissaPlain =
        point == std::string_view::npos
            ? AllDigits(mantissa)
            : AllDigits(mantissa.substr(0, point)) && AllDigits(mantissa.substr(point + 1));
    return mantissaPlain && AllDigits(exponent);
}

// The number without the thousands separators between its digits and,
// for a price, without a currency after it.
std::string WithoutFormatting(std::string_view text, bool price) {
    // Every separator and suffix has a space or a byte beyond ASCII.
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || static_cast<unsigned char>(c) >= 0x80; }))
        return std::string(text);
    // The suffix goes first, since the space in front of it does not stand between digits: "1
    // 234,50 руб." becomes "1 234,50" here and "1234,50" below. A cell that is only a suffix keeps
    // it.
    if (price) {
        for (const std::string_view suffix : kCurrencySuffixes) {
            if (text.size() > suffix.size() && text.ends_with(suffix)) {
                text = TrimWhiteSpace(text.substr(0, text.size() - suffix.size()));
                break;
            }
        }
    }
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool skipped = false;
        // A separator is dropped only between the digit last written and a digit right after it,
        // so "12 kg" and a double space keep their spaces and fail the caller's digit test.
        if (!out.empty() && IsDigit(out.back())) {
            for (const std::string_view separator : kThousandsSeparators) {
                const std::size_t after = at + separator.size();
                if (text.substr(at).starts_with(separator) && after < text.size() &&
                    IsDigit(text[after])) {
                    at = after;
                    skipped = true;
                    break;
                }
            }
        }
        if (!skipped) out += text[at++];
    }
    return out;
}

// The shortest decimal that reads back as `value`, without an exponent.
std::string PlainText(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    const std::string shortest(text, result.ptr);
    const std::size_t e = shortest.find('e');
    if (e == std::string::npos) return shortest;
    // 1.5e-07 gives the digits 15 and the point's place 1 - 7 = -6, so six zeros come between "0."
    // and 15: 0.00000015. 1e+10 gives the place 11 for one digit, so ten zeros follow it.
    const std::string mantissa = shortest.substr(0, e);
    const int exponent = std::stoi(shortest.substr(e + 1));
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::string digits = mantissa;
    if (point < digits.size()) digits.erase(point, 1);
    const long at = static_cast<long>(point) + exponent;  // the point's place in `digits`
    if (at <= 0) return "0." + std::string(static_cast<std::size_t>(-at), '0') + digits;
    if (static_cast<std::size_t>(at) >= digits.size())
        return digits + std::string(static_cast<std::size_t>(at) - digits.size(), '0');
    return digits.substr(0, static_cast<std::size_t>(at)) + "." +
           digits.substr(static_cast<std::size_t>(at));
}

// The value the tolerant scan reads from `cell` as field `field` of a line,
// as a plain number.
std::string LeadingValue(std::size_t field, std::string_view cell) {
    // The cell stands in its own field with 0 in the others, so it is read under that field's
    // rules. Cutting it at its first comma keeps the later fields in place: "12,5" in field 0
    // starts the line "12,0,0,".
    std::string line;
    for (std::size_t i = 0; i < kNumericFieldNames.size(); ++i) {
        line += i == field ? cell.substr(0, cell.find(',')) : std::string_view("0");
        line += ',';
    }
    PluFields fields;
    ScanPluLine(line, fields);
    // The slot's type picks the form: std::to_string would give a float six decimals, 0.5 as
    // 0.500000.
    return std::visit(
        [](auto* value) {
            if constexpr (std::is_same_v<decltype(*value), float&>)
                return PlainText(*value);
            else
                return std::to_string(*value);
        },
        fields.ScanSlots()[field]);
}

bool IsValidUtf8(std::string_view text) {
    std::string converted;
    std::vector<EncodingProblem> problems;
    // The converted text is thrown away. A problem that names a code point does not count, so such
    // a character still leaves the text valid UTF-8.
    Utf8ToCp1251(text, converted, &problems);
    return std::none_of(problems.begin(), problems.end(),
                        [](const EncodingProblem& p) { return p.codePoint == 0; });
}

bool IsCommandCell(std::string_view text) {
    return text.starts_with('D') || text.starts_with('d');
}

std::string Quoted(std::string_view text) {
    return "'" + Printable(text) + "'";
}

}  // namespace

// Finds the last stretch that starts at or before a 1-based column of the built line. Stretches
// must be added in rising offset order, as the loop stops at the first one beyond. With stretches
// at 0 and 3, columns 1 to 3 give the first and column 4 the second; column 0 counts as 1.
InputPlace CellPlaces::Place(std::size_t column) const {
    const std::size_t offset = column == 0 ? 0 : column - 1;
    InputPlace place = stretches_.empty() ? InputPlace{0, 0} : stretches_.front().place;
    for (const Stretch& stretch : stretches_) {
        if (stretch.offset > offset) break;
        place = stretch.place;
    }
    return place;
}

CsvRows::CsvRows(LineConversion& conversion, SourceChecks& checks, SourceChecks::PluScan scan,
                 bool takesCommands)
    : conversion_(conversion),
      checks_(checks),
      records_(conversion.reader, conversion.diagnostics, conversion.options.csv.separator),
      scan_(scan),
      takesCommands_(takesCommands),
      decimalComma_(conversion.options.csv.decimalComma),
      encodingDecided_(false) {}

void CsvRows::Report(DiagnosticKind kind, const CsvCell& cell, std::string message,
                     DiagnosticValues values) {
    conversion_.diagnostics.Report(kind, cell.line, cell.column, std::move(message),
                                   std::move(values));
}

std::string CsvRows::ColumnName(std::size_t column) const {
    return "column '" + std::string(kColumnNames[column]) + "'";
}

bool CsvRows::Next() {
    while (!conversion_.diagnostics.Stopped() && records_.Next(cells_)) {
        DecideEncoding();
        if (!headerRead_) {
            if (!ReadHeader()) return false;
            if (cells_.empty()) continue;  // the header row, read
        }
        if (TakeRow()) return true;
    }
    // An item code in scientific notation refuses the conversion only here, so that the rows after
    // it are still read and told about.
    if (records_.Refused() || exponentSeen_) conversion_.refused = true;
    // The empty lines the records skipped are passed on together at the end; the counter keeps a
    // further call from passing them again.
    for (; emptyLinesCounted_ < records_.EmptyLines(); ++emptyLinesCounted_) checks_.Blank();
    return false;
}

// A byte-order mark wins even over a given encoding, and the cells' bytes are looked at only
// without either. ASCII reads the same in both encodings, so a record of nothing else leaves the
// question to the next one. The first record with other bytes settles it for the rest of the
// input.
void CsvRows::DecideEncoding() {
    if (encodingDecided_) return;
    if (records_.StartsWithMark()) {
        encodingDecided_ = true;
        checks_.TextsAreUtf8();
        return;
    }
    if (conversion_.options.csv.encodingGiven) {
        encodingDecided_ = true;
        return;
    }
    bool ascii = true;
    bool utf8 = true;
    for (const CsvCell& cell : cells_) {
        if (std::all_of(cell.text.begin(), cell.text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        ascii = false;
        utf8 = utf8 && IsValidUtf8(cell.text);
    }
    if (ascii) return;
    encodingDecided_ = true;
    if (utf8) checks_.TextsAreUtf8();
}

// The first record: a header row, or the first row of a spreadsheet without
// one, whose columns stand as in a source line.
bool CsvRows::ReadHeader() {
    headerRead_ = true;
    // A separator other than a comma leaves the comma free to be the decimal sign.
    if (records_.Separator() != ',') decimalComma_ = true;
    bool named = false;
    for (const CsvCell& cell : cells_)
        named = named || ColumnNamed(TrimWhiteSpace(cell.text)).has_value();
    const std::string_view first = cells_.empty() ? "" : TrimWhiteSpace(cells_[0].text);
    // Without a known name the first cell decides. "Code" makes a header, while "1 234", "D:5" or
    // an empty cell makes a row of data, since thousands separators are dropped before the digits
    // are tested.
    const bool header = named || !(first.empty() || IsCommandCell(first) ||
                                   AllDigits(WithoutFormatting(first, false)));
    // Each column before the command column maps to the cell at its own position, and a command is
    // recognised by the first cell in TakeRow. The cells stay, as this record is itself a row for
    // Next to take.
    if (!header) {
        for (std::size_t column = 0; column < cellOf_.size(); ++column)
            cellOf_[column] = column < kCommandColumn ? static_cast<int>(column) : kNoCell;
        width_ = kCommandColumn;
        return true;
    }
    const bool mapped = MapHeader();
    // Empty cells tell Next that the record was the header and holds no row.
    cells_.clear();
    return mapped;
}

bool CsvRows::MapHeader() {
    cellOf_.fill(kNoCell);
    width_ = cells_.size();
    const bool utf8 = IsValidUtf8(cells_.empty() ? "" : cells_[0].text);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const std::string_view name = TrimWhiteSpace(cells_[i].text);
        const std::optional<std::size_t> column =
            ColumnNamed(utf8 && IsValidUtf8(name) ? std::string(name) : Cp1251ToUtf8(name));
        if (!column) {
            if (!name.empty())
                Report(DiagnosticKind::kColumnUnknown, cells_[i],
                       "the column " + Quoted(name) + " names no field: its cells are ignored",
                       {{"form", "unknown"}, {"name", Printable(name)}});
            continue;
        }
        if (cellOf_[*column] != kNoCell) {
            Report(DiagnosticKind::kColumnUnknown, cells_[i],
                   "the column " + Quoted(name) + " names '" + std::string(kColumnNames[*column]) +
                       "' a second time: its cells are ignored",
                   {{"form", "repeated"},
                    {"name", Printable(name)},
                    {"column", std::string(kColumnNames[*column])}});
            continue;
        }
        cellOf_[*column] = static_cast<int>(i);
    }
    const CsvCell& start = cells_.front();
    // These two refuse the conversion when absent; the other columns are only reported below and
    // then read as 0 or empty.
    for (const std::size_t required : {std::size_t{0}, kPriceField}) {
        if (cellOf_[required] != kNoCell) continue;
        conversion_.diagnostics.Report(
            DiagnosticKind::kRequiredColumn, start.line, 1,
            "the header has no '" + std::string(kColumnNames[required]) +
                "' column: nothing is converted" +
                (required == kPriceField ? ", so that no price of 0 reaches a scale"
                                         : ", as no article has a PLU number"),
            {{"column", std::string(kColumnNames[required])}});
        conversion_.refused = true;
        return false;
    }
    std::vector<std::string> missing;
    DiagnosticValues values;
    for (std::size_t column = 0; column < kCommandColumn; ++column) {
        if (cellOf_[column] != kNoCell) continue;
        missing.push_back("'" + std::string(kColumnNames[column]) + "'");
        values.push_back({"column", std::string(kColumnNames[column])});
    }
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        conversion_.diagnostics.Report(
            DiagnosticKind::kColumnMissing, start.line, 1,
            "the header has no column for " + names +
                (missing.size() == 1 ? ": it reads " : ": they read ") +
                (missing.size() == 1 && missing[0] == "'text'" ? "empty" : "0") +
                (missing.size() > 1 && cellOf_[kTextColumn] == kNoCell ? " (the text: empty)" : ""),
            std::move(values));
    }
    return true;
}

bool CsvRows::TakeRow() {
    command_.reset();
    if (std::all_of(cells_.begin(), cells_.end(),
                    [](const CsvCell& cell) { return TrimWhiteSpace(cell.text).empty(); })) {
        checks_.Blank();
        return false;
    }
    // Null both for a column the header lacks and for a row too short to reach its cell; the
    // callers treat the two alike.
    const auto cellOf = [this](std::size_t column) -> const CsvCell* {
        const int at = cellOf_[column];
        return at == kNoCell || static_cast<std::size_t>(at) >= cells_.size() ? nullptr
                                                                              : &cells_[at];
    };
    const CsvCell* commandCell = cellOf(kCommandColumn);
    if (commandCell != nullptr && !TrimWhiteSpace(commandCell->text).empty())
        return TakeCommand(*commandCell);
    // A D in the PLU column also makes a command, which is how a sheet without a command column
    // holds one.
    const CsvCell* plunoCell = cellOf(0);
    if (plunoCell != nullptr && IsCommandCell(TrimWhiteSpace(plunoCell->text)))
        return TakeCommand(*plunoCell);

    const CsvCell& start = cells_.front();
    if (conversion_.diagnostics && cells_.size() != width_) {
        // A longer row is told about only if a cell past the width has text, so trailing
        // separators pass without a message. The min keeps the start within a shorter row.
        const bool extra =
            std::any_of(cells_.begin() + std::min(width_, cells_.size()), cells_.end(),
                        [](const CsvCell& cell) { return !TrimWhiteSpace(cell.text).empty(); });
        const std::string counts = "the row has " + std::to_string(cells_.size()) +
                                   (cells_.size() == 1 ? " cell" : " cells") + ", the header " +
                                   std::to_string(width_);
        DiagnosticValues values{{"cells", std::to_string(cells_.size())},
                                {"width", std::to_string(width_)}};
        if (cells_.size() < width_) {
            values.push_back({"form", "short"});
            Report(DiagnosticKind::kRowLength, start, counts + ": the missing cells read 0",
                   std::move(values));
        } else if (extra) {
            values.push_back({"form", "long"});
            Report(DiagnosticKind::kRowLength, start, counts + ": the cells past them are ignored",
                   std::move(values));
        }
    }
    line_.clear();
    places_.Clear();
    // Each field adds one number and one comma, whatever its cell holds, so the count of commas
    // before the text is fixed. The place goes in first, while the line's length is still the
    // offset where the number will start.
    for (std::size_t field = 0; field < kNumericFieldNames.size(); ++field) {
        const CsvCell* cell = cellOf(field);
        const CsvCell& at = cell != nullptr ? *cell : start;
        places_.Add(line_.size(), {at.line, at.column});
        AppendNumber(field, cell);
        line_ += ',';
    }
    // NumericPart and ReportText rely on this offset too; without a text cell it is the end of the
    // line.
    textStart_ = line_.size();
    if (const CsvCell* text = cellOf(kTextColumn)) {
        places_.Add(textStart_, {text->line, text->column});
        line_ += text->text;
    }
    fields_ = PluFields{};
    return checks_.ScanRow(line_, textStart_, fields_, scan_, places_);
}

bool CsvRows::TakeCommand(const CsvCell& cell) {
    const std::string_view text = TrimWhiteSpace(cell.text);
    // The command column may hold any text, while a cell from the PLU column is known to start
    // with D here, so the "not-d" form comes only from the former. A skipped row is passed to
    // checks_ as a blank one.
    if (!IsCommandCell(text) || !takesCommands_) {
        Report(DiagnosticKind::kCommandIgnored, cell,
               IsCommandCell(text)
                   ? "scale type 1 has no commands: the row is skipped"
                   : "the command " + Quoted(text) + " is not a D command: the row is skipped",
               IsCommandCell(text)
                   ? DiagnosticValues{{"form", "no-commands"}}
                   : DiagnosticValues{{"form", "not-d"}, {"command", Printable(text)}});
        checks_.Blank();
        return false;
    }
    line_.assign(text);
    places_.Clear();
    places_.Add(0, {cell.line, cell.column});
    command_ = ParseDCommand(line_);
    checks_.RowCommand(line_, DCommandArgument(line_), *command_, places_);
    return true;
}

// Appends exactly one number and no comma, which TakeRow relies on. An empty or missing cell gives
// 0 without a message here.
void CsvRows::AppendNumber(std::size_t field, const CsvCell* cell) {
    const std::string_view raw = cell != nullptr ? TrimWhiteSpace(cell->text) : "";
    if (raw.empty()) {
        line_ += '0';
        return;
    }
    // The 0 fills the field so that the row's other cells are still read, and exponentSeen_ makes
    // Next refuse the conversion at the end.
    if (field == kItemCodeField && IsScientific(raw)) {
        exponentSeen_ = true;
        Report(DiagnosticKind::kItemCodeExponent, *cell,
               ColumnName(field) + ": " + Quoted(raw) +
                   " is in scientific notation, which has lost the code's digits: format the "
                   "column as text (or as a number without decimals) and export it again",
               {{"cell", Printable(raw)}});
        line_ += '0';
        return;
    }
    const bool decimal = field == kPriceField || field == kField10Field;
    std::string number = WithoutFormatting(raw, field == kPriceField);
    // Compared before the decimal comma is changed, so "12,50" gives no message about formatting,
    // while "1 234,50" does.
    const bool formatted = number != raw;
    // A single comma without a point is the decimal sign: "1234,50" becomes "1234.50". "1,234.5"
    // has both and is left alone, so it fails the test below, LeadingValue cuts it at the comma,
    // and 1 is stored with a message.
    if (decimal && decimalComma_ && std::count(number.begin(), number.end(), ',') == 1 &&
        number.find('.') == std::string::npos)
        number[number.find(',')] = '.';
    // The digits go on as text, so leading zeros stay and a number too long for its type is left
    // to the scan in TakeRow.
    if (decimal ? IsPlainDecimal(number) : AllDigits(number)) {
        line_ += number;
        if (formatted && conversion_.diagnostics)
            Report(DiagnosticKind::kCellFormatted, *cell,
                   ColumnName(field) + ": " + Quoted(raw) + " is read as " + number,
                   {{"column", std::string(kColumnNames[field])},
                    {"cell", Printable(raw)},
                    {"read", number}});
        return;
    }
    const std::string value = LeadingValue(field, number);
    line_ += value;
    if (conversion_.diagnostics)
        Report(DiagnosticKind::kCellNotNumber, *cell,
               ColumnName(field) + ": " + Quoted(raw) + " is not a plain " +
                   (decimal ? "decimal" : "unsigned integer") + ": " + value + " is stored",
               {{"column", std::string(kColumnNames[field])},
                {"cell", Printable(raw)},
                {"number", decimal ? "decimal" : "integer"},
                {"stored", value}});
}

}  // namespace pluconv
