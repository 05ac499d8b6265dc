// Any bytes as a spreadsheet's CSV, converted to a binary PLU file with and
// without an observer: the same result and bytes, a file the reader finds
// valid with a record for each article and command. And the lines of the
// bytes that have the form of a spreadsheet's row, written as the rows of a
// spreadsheet in each dialect, give the file their source lines give.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "article/plu_fields.h"
#include "base/diagnostics.h"
#include "convert/plu_converter.h"
#include "support/fuzz_check.h"
#include "support/output_checks.h"
#include "support/scratch_files.h"

namespace {

using namespace pluconv;
using namespace pluconv::fuzz;

// Keeps only the final summary, which is later checked against the file written; single
// diagnostics are dropped.
class Counting : public DiagnosticObserver {
public:
    void Report(const Diagnostic&) override {}
    void Finished(const ConversionSummary& s) override { summary = s; }
    ConversionSummary summary;
};

// The output is compared as well as the result, and is none where the conversion left no file.
struct Done {
    int result;
    std::optional<std::string> output;
};

Done ToBinary(std::string_view input, const ConversionOptions& options) {
    const std::string in = ScratchPath("input");
    const std::string out = ScratchPath("output");
    WriteWhole(in, input);
    // Removes any earlier output first, so that a file found after the conversion was written by
    // it.
    RemoveFile(out);
    CPluConverter converter;
    converter.SetInputPath(in.c_str());
    converter.SetOutputPath(out.c_str());
    converter.SetOptions(options);
    const int result = converter.ConvertToBinary(0);
    Done done{result, ReadWhole(out)};
    RemoveFile(in);
    RemoveFile(out);
    return done;
}

// True for an empty string as well, so RowFields lets through empty fields and numbers such as
// "5." and ".5".
bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The source line's fields when each is a plain number (a decimal may have
// one point) and its text holds no comma: the row it stands for.
std::optional<std::array<std::string_view, kRecordFieldCount>> RowFields(std::string_view line) {
    std::array<std::string_view, kRecordFieldCount> fields;
    // Each numeric field ends at the next comma, and what is left after the last of them is the
    // text. A line with too few commas is no row.
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        fields[i] = line.substr(0, comma);
        line.remove_prefix(comma + 1);
        std::string_view number = fields[i];
        if (i == kPriceField || i == kField10Field) {
            const std::size_t point = number.find('.');
            if (point != std::string_view::npos) {
                // A lone point has no digit on either side, and the check below would pass it
                // because both sides are empty.
                if (number.size() == 1) return std::nullopt;
                // Both sides of the first point must be digits, which also refuses a second point:
                // "1.2.3" leaves "2.3" on the right.
                if (!AllDigits(fields[i].substr(0, point)) ||
                    !AllDigits(fields[i].substr(point + 1)))
                    return std::nullopt;
                continue;
            }
        }
        if (!AllDigits(number)) return std::nullopt;
    }
    if (line.find(',') != std::string_view::npos) return std::nullopt;
    // The fields are views into the caller's line and hold only as long as its bytes do.
    fields[kNumericFieldCount] = line;
    return fields;
}

struct Dialect {
    char separator;
    bool decimalComma;
};
// The last one has the comma both as separator and as decimal sign, so its decimals have to be
// quoted.
constexpr Dialect kDialects[] = {{',', false}, {';', false}, {'\t', false}, {',', true}};

// Quotes inside the text are doubled, as CSV does it: a"b becomes "a""b".
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    ConversionOptions silent;
    silent.format = SourceFormat::kCsv;
    // The input's length picks the options, so the same input gets the same ones each time. A
    // length of 6 gives ';' (6 % 4 = 2), true for the second value and false for the third.
    silent.csv = {"\0,;\t"[size % 4], size % 3 == 0, size % 5 == 0};
    Counting counting;
    ConversionOptions observed = silent;
    observed.observer = &counting;
    // The two runs differ only in the observer; the summary checked below comes from the second.
    const Done quiet = ToBinary(input, silent);
    const Done told = ToBinary(input, observed);
    Require(quiet.result == told.result && quiet.output == told.output,
            "an observer changes no result and no byte");
    Require(told.result == 0 || told.result == 1, "a CSV converts or is refused");
    Require((told.result == 0) == told.output.has_value(), "a refused CSV writes nothing");
    if (told.output) CheckBinaryFile(*told.output, counting.summary);

    // The lines that have a row's form, as source text and as a spreadsheet.
    std::string source;
    std::array<std::string, std::size(kDialects)> sheets;
    // Every sheet starts with a row of column names in its own separator, the text column last, as
    // in the rows that follow.
    for (std::size_t d = 0; d < sheets.size(); ++d) {
        for (const std::string_view name : kNumericFieldNames) {
            sheets[d] += name;
            sheets[d] += kDialects[d].separator;
        }
        sheets[d] += "text\n";
    }
    for (std::string_view rest = input; !rest.empty();) {
        const std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        // Drops the CR of a CR LF line end. A line with another CR inside it is skipped below.
        if (line.ends_with('\r')) line.remove_suffix(1);
        const auto fields = RowFields(line);
        if (!fields || line.find_first_of("\r\n") != std::string_view::npos) continue;
        // A line goes into the source text and into every sheet or into none, so all of them hold
        // the same rows in the same order.
        source += line;
        source += '\n';
        for (std::size_t d = 0; d < sheets.size(); ++d) {
            const Dialect& dialect = kDialects[d];
            for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
                std::string cell((*fields)[i]);
                // Decimals take a comma in every dialect but the first: 1.50 becomes 1,50, also
                // with ';' and tab, where decimalComma is false.
                if (dialect.separator != ',' || dialect.decimalComma)
                    std::replace(cell.begin(), cell.end(), '.', ',');
                // Where the comma also separates, such a cell must be quoted, or "1,50" would read
                // as two cells.
                sheets[d] += dialect.separator == ',' && cell.find(',') != std::string::npos
                                 ? Quoted(cell)
                                 : cell;
                sheets[d] += dialect.separator;
            }
            // The text is quoted in every dialect, since it may hold a ';', a tab or a quote.
            sheets[d] += Quoted((*fields)[kNumericFieldCount]);
            sheets[d] += '\n';
        }
    }
    ConversionOptions plain;
    const Done fromSource = ToBinary(source, plain);
    // Holds also when no line had the form of a row: the source is then empty, and the sheets have
    // only their names.
    Require(fromSource.result == 0, "the source lines convert");
    for (std::size_t d = 0; d < sheets.size(); ++d) {
        ConversionOptions csv;
        csv.format = SourceFormat::kCsv;
        csv.csv = {kDialects[d].separator, kDialects[d].decimalComma, true};
        const Done fromSheet = ToBinary(sheets[d], csv);
        Require(fromSheet.result == 0 && fromSheet.output == fromSource.output,
                "a spreadsheet's rows give the bytes of their source lines");
    }
    return 0;
}
