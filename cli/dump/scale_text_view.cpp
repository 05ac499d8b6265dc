/*
 * Shows scale text as a table with a row per line, and puts the reader's issues on standard error
 * among the rows. Pieces of input go to a Type0Reader, which calls the ScaleTextPrinter back for
 * lines and issues. Finish must follow the last piece, and its answer decides between the two exit
 * statuses of a dump that ran to its end; failed input or output has a status of its own. The
 * closing note on how far from-scale-text would read does not change the status.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "article/record_fields.h"
#include "base/digits.h"
#include "commands.h"
#include "console.h"
#include "dump.h"
#include "scaletext/scale_text_layout.h"
#include "scaletext/type0_read_back.h"
#include "scaletext/type0_reader.h"

namespace pluconv::cli {
namespace {

constexpr std::size_t Width(std::string_view header, std::size_t values) {
    return std::max(header.size(), values);
}

// Nothing KindName returns is longer than these 14 characters; a longer kind added there belongs
// here too, or its rows fall out of line.
constexpr std::string_view kLongestKind = "207 delete all";

// The widths of the 207 line's fields; the price gains its decimal point.
constexpr TableColumn kColumns[] = {
    {"line", 6, true},
    {"kind", kLongestKind.size(), false},
    {"PLU", Width("PLU", kPluno.width), true},
    {"item code", Width("item code", type0::kItemCode.width), false},
    {"text", type0::kText.width, false},
    {"price", Width("price", type0::kPrice.width + 1), true},
    {"field3", Width("field3", type0::kField3.width), true},
    {"field5", Width("field5", type0::kField5.width), true},
    {"field6", Width("field6", type0::kField6.width), true},
    {"field7", Width("field7", type0::kField7.width), true},
    {"field8", Width("field8", type0::kField8.width), true},
    {"field9", Width("field9", type0::kField9.width), true},
    {"field10", Width("field10", type0::kField10.width), true},
    {"field11", Width("field11", 1), true},
    {"field12", Width("field12", 1), true},
    {"field13", Width("field13", 1), true},
};

bool AllDigits(std::string_view text) {
    // The test for empty matters because all_of holds for an empty range, and std::stoll in
    // PriceIn throws on an empty string.
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDecimalDigit);
}

// A number field as the number it holds; characters that are no digits as they stand.
std::string NumberIn(std::string_view line, LineField f) {
    const std::string_view digits = FieldIn(line, f);
    if (!AllDigits(digits)) return std::string(digits);
    // Works on the text, so no width of field can overflow. Leading zeros go, but a field of zeros
    // keeps one: 00042 shows as 42 and 00000 as 0.
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

std::string PriceIn(std::string_view line) {
    const std::string_view digits = FieldIn(line, type0::kPrice);
    if (!AllDigits(digits)) return std::string(digits);
    // AllDigits has ruled out the text that stoll would reject; any value of up to 18 digits fits
    // its result.
    return Hundredths(std::stoll(std::string(digits)));
}

std::string KindName(const ScaleTextLine& line) {
    const bool first =
        line.kind == ScaleLineKind::kArticle207 || line.kind == ScaleLineKind::kCommand207;
    // Kinds that are neither 207 nor 208 get "208 " here as well, but their cases return without
    // using it.
    const std::string type = first ? "207 " : "208 ";
    switch (line.kind) {
        case ScaleLineKind::kArticle207:
        case ScaleLineKind::kArticle208:
            return type + "article";
        case ScaleLineKind::kCommand207:
        case ScaleLineKind::kCommand208:
            if (line.operation == Operation::kAllPlus) return type + "delete all";
            if (line.operation == Operation::kOnePlu) return type + "delete one";
            return type + "command";
        case ScaleLineKind::kPassThrough:
            return "pass-through";
        case ScaleLineKind::kKeyword:
            return "REPEAT_TRS";
        case ScaleLineKind::kUnknown:
            break;
    }
    return "unknown";
}

// The plural is a plain added "s", so `what` must be a noun that forms it that way: "0 articles",
// "1 command", "2 copied lines".
std::string Count(std::uint64_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// "33 articles and 2 commands": the kinds it met, or "0 articles".
std::string ReadBackCounts(const ReadBackEnd& end) {
    std::vector<std::string> parts;
    if (end.articles > 0) parts.push_back(Count(end.articles, "article"));
    if (end.commands > 0) parts.push_back(Count(end.commands, "command"));
    if (end.copied > 0) parts.push_back(Count(end.copied, "copied line"));
    if (parts.empty()) return Count(0, "article");
    std::string joined = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        joined += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return joined;
}

class ScaleTextPrinter final : public Type0Visitor {
public:
    ScaleTextPrinter(DumpOutput& out, CodePage codePage, const std::string& name)
        : out_(out), codePage_(codePage), name_(name) {
        std::string header;
        AppendTableHeader(header, kColumns);
        out_.Append(header);
    }

    void OnIssue(const Diagnostic& issue) override {
        out_.Flush();  // after the rows before it, where both go to one terminal
        WriteError(FormatDiagnostic(name_, issue) + "\n");
    }

    void OnLine(const ScaleTextLine& line) override {
        std::vector<std::string> cells{std::to_string(line.number), KindName(line)};
        switch (line.kind) {
            case ScaleLineKind::kArticle207:
                ArticleCells(line.text, cells);
                break;
            case ScaleLineKind::kArticle208:
                // The row ends at the PLU column; AppendTableRow leaves the others blank.
                cells.push_back(NumberIn(line.text, kPluno));
                break;
            case ScaleLineKind::kCommand207:
            case ScaleLineKind::kCommand208: {
                // Of any width and sign, as type 0 writes the number in full.
                const ReadBackLine command = ClassifyReadBackLine(line.text, line.length);
                const std::optional<std::int32_t> number = CommandNumber(command.number);
                // When no number comes of the command's text, the PLU field at its fixed place is
                // shown instead, even if it holds no digits.
                cells.push_back(number ? std::to_string(*number) : NumberIn(line.text, kPluno));
                break;
            }
            default:
                // The two empty cells step over PLU and item code, so the length lands in the text
                // column.
                cells.insert(cells.end(), {"", "", std::to_string(line.length) + " characters"});
                break;
        }
        row_.clear();
        AppendTableRow(row_, kColumns, cells);
        out_.Append(row_);
    }

    // Where from-scale-text stops, and why there.
    void ExplainReadBack(const ReadBackEnd& end) {
        const std::string read = ReadBackCounts(end);
        if (end.line == 0) {
            WriteError(name_ + ": note: from-scale-text reads back all " + read + "\n");
            return;
        }
        Say(end.line, 1, Severity::kNote,
            "from-scale-text stops here, at " + end.reason + ", after " + read +
                ": it reads back the lines type 0 writes, and any other line ends it");
    }

private:
    void ArticleCells(std::string_view line, std::vector<std::string>& cells) const {
        using namespace type0;
        // The cells must follow the order of kColumns; the single flags field at the end fills
        // three of them.
        cells.push_back(NumberIn(line, kPluno));
        cells.push_back(ToUtf8(FieldIn(line, kItemCode), codePage_));
        cells.push_back(StoredText(FieldIn(line, kText), codePage_));
        cells.push_back(PriceIn(line));
        for (const LineField f : {kField3, kField5, kField6, kField7, kField8, kField9, kField10})
            cells.push_back(NumberIn(line, f));
        const std::string_view flags = FieldIn(line, kFlags);
        // One character that is no hex digit turns all three flag cells into "?". Without this
        // check stoul would stop early and accept a part, reading "1G" as 1.
        const bool hex = std::all_of(flags.begin(), flags.end(), IsHexDigit);
        const auto bits =
            static_cast<std::uint16_t>(hex ? std::stoul(std::string(flags), nullptr, 16) : 0);
        for (const std::uint16_t bit : {kFlagField11, kFlagField12, kFlagField13})
            cells.push_back(hex ? ((bits & bit) != 0 ? "1" : "0") : "?");
    }

    void Say(std::uint64_t line, std::uint64_t column, Severity severity,
             const std::string& message) {
        WriteError(name_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                   SeverityName(severity) + ": " + message + "\n");
    }

    DumpOutput& out_;
    CodePage codePage_;
    // A reference, so the string must outlive the printer. DumpScaleText passes the name held by
    // its DumpInput, which is declared before the printer and so destroyed after it.
    const std::string& name_;
    std::string row_;
};

}  // namespace

int DumpScaleText(const std::string& path, CodePage codePage) {
    DumpInput input;
    if (!input.Open(path)) return kExitFileFailed;
    DumpOutput out(DumpOutput::Mode::kText);
    ScaleTextPrinter printer(out, codePage, input.Name());
    Type0Reader reader(printer);
    const bool read =
        input.ReadAll([&reader](const char* data, std::size_t size) { reader.Feed(data, size); });
    // Leaves without Flush, so rows still gathered are dropped, and without Finish, since the text
    // did not reach its end.
    if (!read) return kExitFileFailed;
    const bool valid = reader.Finish();
    // Comes before the note, so that on a shared terminal the note follows the last row; if the
    // write fails, the note is left out.
    if (!out.Flush()) return kExitFileFailed;
    printer.ExplainReadBack(reader.ReadBack());
    return valid ? kExitDone : kExitReported;
}

}  // namespace pluconv::cli
