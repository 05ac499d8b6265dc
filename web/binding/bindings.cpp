// The binding layer's face to JavaScript: plain objects and arrays built
// from the library's records, files named by paths in the module's
// in-memory file system.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "article/file_kind.h"
#include "article/record_fields.h"
#include "base/code_pages.h"
#include "binary_file_diff.h"
#include "binary_table.h"
#include "binary_to_source.h"
#include "content_kind.h"
#include "diagnostic_collector.h"
#include "diagnostic_values.h"
#include "field_edit.h"
#include "file_pieces.h"
#include "scale_text_check.h"
#include "source_line.h"
#include "web_conversion.h"

namespace pluconv::web {
namespace {

using emscripten::val;

// JavaScript numbers are doubles, while a 64-bit integer would have to cross as a BigInt. Values
// are exact up to 2^53.
template <typename T>
double Number(T value) {
    return static_cast<double>(value);
}

// Builds the array on the JavaScript side by one push per item, so the order of the vector is
// kept. `convert` may return a val or anything else that embind can pass on.
template <typename T, typename Convert>
val ArrayOf(const std::vector<T>& items, Convert convert) {
    val array = val::array();
    for (const T& item : items) array.call<void>("push", convert(item));
    return array;
}

// Arrays of two rather than properties of one object, so that the order stays and a repeated name
// does not overwrite an earlier one.
val PairsOf(const std::vector<std::pair<std::string, std::string>>& values) {
    val pairs = val::array();
    for (const auto& [name, text] : values) {
        val pair = val::array();
        pair.call<void>("push", name);
        pair.call<void>("push", text);
        pairs.call<void>("push", pair);
    }
    return pairs;
}

// For the findings of a binary file, which are placed by byte offset: faults, warnings and losses.
// DiagnosticRecord places its findings by line and column instead.
val IssueRecord(const Diagnostic& issue) {
    val record = val::object();
    record.set("offset", Number(issue.offset));
    record.set("field", issue.field);
    record.set("expected", issue.expected);
    record.set("found", issue.found);
    record.set("message", PlacedText(issue));
    // For the page's own wording, as of a diagnostic.
    record.set("kind", std::string(KindName(issue.kind)));
    record.set("values", PairsOf(ValuesOf(issue)));
    return record;
}

// Serves conversions, scale text checks and edits alike, so a change of its properties reaches the
// results of all three.
val DiagnosticRecord(const Diagnostic& d) {
    val record = val::object();
    record.set("kind", std::string(KindName(d.kind)));
    record.set("severity", std::string(SeverityName(SeverityOf(d.kind))));
    record.set("file", std::string(d.file == DiagnosticFile::kInput ? "input" : "output"));
    record.set("line", Number(d.line));
    record.set("column", Number(d.column));
    record.set("message", d.Text());
    // [name, text] pairs, for the page's own wording of the message.
    record.set("values", PairsOf(ValuesOf(d)));
    return record;
}

// The page's names: "auto" for the forward conversions alone, which find
// it from the source; the rest are given what a conversion decided.
SourceEncoding EncodingOf(const std::string& name) {
    // There is no error for an unknown name: whatever is neither "auto" nor "utf-8" is read as
    // bytes.
    if (name == "auto") return SourceEncoding::kAuto;
    return name == "utf-8" ? SourceEncoding::kUtf8 : SourceEncoding::kBytes;
}

// Any name not listed, a misspelt one included, means the conversion to binary.
WebConversion ConversionNamed(const std::string& name) {
    if (name == "to-scale-text-0") return WebConversion::kToScaleText0;
    if (name == "to-scale-text-1") return WebConversion::kToScaleText1;
    if (name == "from-scale-text") return WebConversion::kScaleTextToSource;
    return WebConversion::kToBinary;
}

// {result, diagnostics: [...], counts: {note, warning, error, total}, summary: {...},
// utf8Recognised}
// A spreadsheet's CSV is read with its separator and decimal comma found
// from the file.
val Convert(const std::string& conversion, const std::string& inputPath,
            const std::string& outputPath, const std::string& encoding, double limit,
            bool spreadsheet) {
    // `limit` bounds the diagnostics that are kept, while the counts below are asked of the
    // collector separately. It comes as a JavaScript number and must be zero or more and fit
    // std::size_t, or the cast is undefined; the same holds for the other limits, rows and offsets
    // taken as doubles here.
    DiagnosticCollector collector(static_cast<std::size_t>(limit));
    // Has to run before anything is read from the collector, which it fills with the diagnostics,
    // the summary and the answer on UTF-8.
    const int result =
        RunConversion(ConversionNamed(conversion), inputPath, outputPath, EncodingOf(encoding),
                      collector, spreadsheet ? SourceFormat::kCsv : SourceFormat::kSourceText);
    val counts = val::object();
    counts.set("note", Number(collector.Count(Severity::kNote)));
    counts.set("warning", Number(collector.Count(Severity::kWarning)));
    counts.set("error", Number(collector.Count(Severity::kError)));
    counts.set("total", Number(collector.Total()));
    const ConversionSummary& s = collector.Summary();
    val summary = val::object();
    summary.set("linesRead", Number(s.linesRead));
    summary.set("articles", Number(s.articles));
    summary.set("commands", Number(s.commands));
    summary.set("skipped", Number(s.skipped));
    summary.set("empty", s.empty);
    val report = val::object();
    report.set("result", result);
    report.set("diagnostics", ArrayOf(collector.Kept(), DiagnosticRecord));
    report.set("counts", counts);
    report.set("summary", summary);
    report.set("utf8Recognised", collector.Utf8Recognised());
    return report;
}

// Judges a file by its first 4096 bytes, so the cost does not grow with the file. A file that
// cannot be opened leaves `start` empty and is judged as empty content.
std::string KindOfFile(const std::string& path) {
    std::string start;
    // assign replaces what an earlier call stored, so these bytes have to arrive as one piece;
    // with smaller pieces it would have to append.
    ReadFilePieces(
        path, [&start](const char* data, std::size_t size) { start.assign(data, size); }, 0, 4096);
    // Without a default case, a compiler can warn when a new ContentKind is not handled. Source
    // text leaves the switch for the return at the end.
    switch (KindOfContent(start)) {
        case ContentKind::kBinary:
            return "binary";
        case ContentKind::kScaleText0:
            return "scale-text-0";
        case ContentKind::kScaleText1:
            return "scale-text-1";
        case ContentKind::kSpreadsheet:
            return "spreadsheet";
        case ContentKind::kNotText: {
            // "not-text-png": the page names what it is.
            const std::string_view signature = NotTextSignature(start);
            return signature.empty() ? "not-text" : "not-text-" + std::string(signature);
        }
        case ContentKind::kSourceText:
            break;
    }
    return "source";
}

// An article's fields; the texts as UTF-8 for the page, the scale's
// bytes being Windows-1251, without the spaces that fill the text. The
// page shows the flag bits that no field sets too.
val RecordValues(const PluRecordValues& r) {
    val record = val::object();
    record.set("offset", Number(r.offset));
    // The property is named by the field's key. Number fields stay numbers, so the page can sort
    // and calculate with them; the others become text through ShownValue.
    const auto add = [&](const RecordField& field) {
        const std::string key(field.key);
        if (field.IsNumber())
            record.set(key, Number(field.number(r)));
        else
            record.set(key, ShownValue(field, r, CodePage::k1251));
    };
    for (const PluField field : kDumpedFields) add(FieldOf(field));
    add(FieldOf(PluField::kOtherFlags));
    return record;
}

// {operation, offset, pluno, ...the article's fields}
val RowRecord(const TableRow& row) {
    // An article is sent with a literal 0 as its operation, a command with the value of its
    // enumerator.
    if (row.operation == Operation::kPluData) {
        val record = RecordValues(row.values);
        record.set("operation", 0);
        return record;
    }
    // The article fields are left out for a command: RowCollector fills in just the offset and the
    // PLU number, and the defaults of the rest would look like real values.
    val record = val::object();
    record.set("operation", static_cast<int>(row.operation));
    record.set("offset", Number(row.values.offset));
    record.set("pluno", row.values.pluno);
    return record;
}

// The factory behind `new BinaryTable(...)` in JavaScript. The whole file is read and indexed
// during this call. The object then belongs to its JavaScript handle, and its memory is freed when
// the page calls delete() on it.
std::unique_ptr<BinaryTable> OpenTable(const std::string& path, double issueLimit) {
    return std::make_unique<BinaryTable>(path, static_cast<std::size_t>(issueLimit));
}

// {valid, fault: issue or null, warnings: [...], warningCount, rowCount}
val TableCheck(const BinaryTable& table) {
    // `opened` and `valid` are both needed: an unreadable file gives false for both and a null
    // fault, a damaged one gives opened, not valid and a fault. `warningCount` can exceed the
    // length of `warnings`, which the issue limit bounds.
    val check = val::object();
    check.set("opened", table.Opened());
    check.set("valid", table.Valid());
    check.set("fault", table.Fault() ? IssueRecord(*table.Fault()) : val::null());
    check.set("warnings", ArrayOf(table.Warnings(), IssueRecord));
    check.set("warningCount", Number(table.WarningCount()));
    check.set("rowCount", Number(table.RowCount()));
    return check;
}

// The array is shorter than `count` near the end of the table and empty past it. Every call reads
// the blocks it needs from the file again.
val TableRows(const BinaryTable& table, double first, double count) {
    return ArrayOf(table.Rows(static_cast<std::size_t>(first), static_cast<std::size_t>(count)),
                   RowRecord);
}

val TableRowAt(const BinaryTable& table, double offset) {
    const std::optional<std::size_t> row = table.RowAt(static_cast<std::uint64_t>(offset));
    // null rather than a number for no row, since 0 is the first row. The page must compare with
    // null, not test for truth.
    return row ? val(Number(*row)) : val::null();
}

// {written, fault, losses: [...], lossCount}
val WrittenSourceRecord(const BinaryToSource& run) {
    // `written` and `fault` are independent: a file that is damaged halfway gives both, with the
    // lines before the damage written.
    val record = val::object();
    record.set("written", run.written);
    record.set("fault", run.fault ? IssueRecord(*run.fault) : val::null());
    record.set("losses", ArrayOf(run.losses, IssueRecord));
    record.set("lossCount", Number(run.lossCount));
    return record;
}

// What writing source lines of a binary file gave, as WrittenSourceRecord.
val SourceFromBinaryFile(const std::string& binaryPath, const std::string& sourcePath,
                         double issueLimit) {
    const BinaryToSource run =
        WriteSourceFromBinary(binaryPath, sourcePath, static_cast<std::size_t>(issueLimit));
    return WrittenSourceRecord(run);
}

// The same for the rows of a spreadsheet: `separator` ',', ';' or "tab".
val SpreadsheetFromBinaryFile(const std::string& binaryPath, const std::string& sheetPath,
                              const std::string& separator, bool decimalComma, bool byteOrderMark,
                              double issueLimit) {
    SpreadsheetRows rows;
    // Takes the first byte of the text, except that "tab" stands for the tab character and an
    // empty text for a comma. So ";" gives ';'.
    rows.style.separator = separator == "tab" ? '\t' : separator.empty() ? ',' : separator[0];
    rows.style.decimalComma = decimalComma;
    rows.byteOrderMark = byteOrderMark;
    const BinaryToSource run = WriteSpreadsheetFromBinary(
        binaryPath, sheetPath, static_cast<std::size_t>(issueLimit), rows);
    return WrittenSourceRecord(run);
}

// {operation, pluno, offset}
val CommandRecord(const std::optional<CommandValues>& command) {
    // A side without a command is an explicit null, as for the records in DifferenceRecord, so the
    // property exists in every case.
    if (!command) return val::null();
    val record = val::object();
    record.set("operation", static_cast<int>(command->operation));
    record.set("pluno", command->pluNumber);
    record.set("offset", Number(command->offset));
    return record;
}

// These names serve both as the `kind` of a difference and as the keys of the counts in Diff, so
// they must stay distinct and match what the page looks up.
const char* DifferenceName(DifferenceKind kind) {
    switch (kind) {
        case DifferenceKind::kCommandChanged:
            return "command-changed";
        case DifferenceKind::kCommandAdded:
            return "command-added";
        case DifferenceKind::kCommandRemoved:
            return "command-removed";
        case DifferenceKind::kRecordChanged:
            return "changed";
        case DifferenceKind::kRecordAdded:
            return "added";
        case DifferenceKind::kRecordRemoved:
            return "removed";
        // Leaves the switch for the return below it, which gives the function a result on every
        // path.
        case DifferenceKind::kOrderChanged:
            break;
    }
    return "order";
}

val DifferenceRecord(const BinaryDifference& d) {
    val record = val::object();
    record.set("kind", std::string(DifferenceName(d.kind)));
    record.set("stretch", Number(d.stretch));
    record.set("pluno", d.pluno);
    record.set("occurrence", Number(d.occurrence));
    record.set("commandA", CommandRecord(d.commandA));
    record.set("commandB", CommandRecord(d.commandB));
    record.set("recordA", d.recordA ? RecordValues(*d.recordA) : val::null());
    record.set("recordB", d.recordB ? RecordValues(*d.recordB) : val::null());
    // The fields that differ are listed by `name`, while the properties of recordA and recordB are
    // made from `key`, so the page cannot take one for the other unless both are equal.
    record.set("fields",
               ArrayOf(d.fields, [](PluField f) { return std::string(FieldOf(f).name); }));
    return record;
}

// {opened, faultA, faultB, differences: [...], count, counts: {kind: n}}
val Diff(const std::string& pathA, const std::string& pathB, double limit) {
    // The limit shortens the list but not the counts: with a limit of 100 and 250 changed records,
    // `differences` has 100 items and `count` is 250.
    const FileDiff diff = DiffFiles(pathA, pathB, static_cast<std::size_t>(limit));
    val counts = val::object();
    // Turns the index back into a kind, so the enumerators must run from 0 to 6 in step with the
    // array. Kinds that did not occur are sent as 0.
    for (std::size_t kind = 0; kind < diff.byKind.size(); ++kind) {
        counts.set(DifferenceName(static_cast<DifferenceKind>(kind)), Number(diff.byKind[kind]));
    }
    val record = val::object();
    record.set("opened", diff.opened);
    record.set("faultA", diff.faultA ? IssueRecord(*diff.faultA) : val::null());
    record.set("faultB", diff.faultB ? IssueRecord(*diff.faultB) : val::null());
    record.set("differences", ArrayOf(diff.differences, DifferenceRecord));
    record.set("count", Number(diff.count));
    record.set("counts", counts);
    return record;
}

// The checks of type-0 scale text as diagnostics: {lines, diagnostics, counts, readBack}
val CheckScaleTextFile(const std::string& path, double limit) {
    const ScaleTextCheck check = CheckScaleText(path, static_cast<std::size_t>(limit));
    val counts = val::object();
    std::uint64_t total = 0;
    // The counts are indexed by the value of the severity. `total` is summed here because the
    // check delivers them by severity alone.
    for (const Severity severity : {Severity::kNote, Severity::kWarning, Severity::kError}) {
        const std::uint64_t n = check.bySeverity[static_cast<std::size_t>(severity)];
        counts.set(SeverityName(severity), Number(n));
        total += n;
    }
    counts.set("total", Number(total));
    val readBack = val::object();
    readBack.set("articles", Number(check.readBack.articles));
    readBack.set("line", Number(check.readBack.line));
    readBack.set("reason", check.readBack.reason);
    // The reason itself comes first, under the name "reason", and the values it mentions follow,
    // so the page can word the message from this one list.
    std::vector<std::pair<std::string, std::string>> reasonValues = {
        {"reason", check.readBack.reason}};
    for (const DiagnosticValue& value : check.readBack.reasonValues)
        reasonValues.emplace_back(value.name, value.text);
    readBack.set("values", PairsOf(reasonValues));
    val record = val::object();
    record.set("opened", check.opened);
    record.set("lines", Number(check.lines));
    record.set("diagnostics", ArrayOf(check.issues, DiagnosticRecord));
    record.set("counts", counts);
    record.set("readBack", readBack);
    return record;
}

// {before, marked, after}: the line split around the byte at `column`
// (with the rest of its character in UTF-8), or null past the end.
val LineAt(const std::string& path, double number, double column, const std::string& encoding) {
    const bool utf8 = EncodingOf(encoding) == SourceEncoding::kUtf8;
    // The string behind the optional has to outlive the views cut from it below, which is why it
    // is kept in a local of its own.
    const std::optional<std::string> line = SourceLineAt(path, static_cast<std::uint64_t>(number));
    if (!line) return val::null();
    const std::string_view bytes = *line;
    // `column` counts bytes from 1. A column below 1 is taken as 1, and one past the end is held
    // at the length: for "AB" and column 5 `at` is 2, so `before` is "AB" and the other two parts
    // are empty.
    const std::size_t at =
        std::min(bytes.size(), static_cast<std::size_t>(std::max(column, 1.0)) - 1);
    std::size_t end = std::min(bytes.size(), at + 1);
    // Bytes of the form 10xxxxxx continue a UTF-8 character. With C3 A9 and the column on C3, A9 &
    // C0 is 80, so both bytes are marked; cutting between them would leave two invalid strings.
    if (utf8) {
        while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
    }
    // embind reads a std::string as UTF-8, so other bytes are converted from Windows-1251 first.
    // This happens after the split, because `column` counts the bytes of the file and the
    // converted text may be longer.
    const auto text = [utf8](std::string_view part) {
        return utf8 ? std::string(part) : Cp1251ToUtf8(part);
    };
    val record = val::object();
    record.set("before", text(bytes.substr(0, at)));
    record.set("marked", text(bytes.substr(at, end - at)));
    record.set("after", text(bytes.substr(end)));
    return record;
}

// Every name but "text" means the price, so a new field needs its own test here.
EditedField FieldNamed(const std::string& name) {
    return name == "text" ? EditedField::kText : EditedField::kPrice;
}

// {refusal, character, accepted, applied, price, text, diagnostics: [...]}
val EditRecord(const EditCheck& check, bool applied) {
    // Drops the trailing spaces: "Tea  " has its last other character at 2, so 3 are kept. For a
    // text of spaces alone find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
    // nothing.
    const std::string_view text =
        std::string_view(check.text).substr(0, check.text.find_last_not_of(' ') + 1);
    val record = val::object();
    record.set("refusal", check.refusal);
    record.set("character", check.character);
    record.set("accepted", check.accepted);
    // Apart from `accepted`, because an edit can pass the check and still fail to be made in the
    // file.
    record.set("applied", applied);
    record.set("price", check.price);
    record.set("text", Cp1251ToUtf8(text));
    record.set("diagnostics", ArrayOf(check.diagnostics, DiagnosticRecord));
    return record;
}

// A trial for the page while the user types: it has no path of the edited file to pass on, and
// `applied` is false whatever the check says.
val CheckFieldEdit(const std::string& field, const std::string& value, bool commaAllowed,
                   const std::string& encoding, const std::string& scratchPath) {
    return EditRecord(
        CheckEdit(FieldNamed(field), value, commaAllowed, EncodingOf(encoding), scratchPath),
        false);
}

// Checks the edit as CheckFieldEdit does, and makes it when it is accepted.
val EditSource(const std::string& path, double line, const std::string& field,
               const std::string& value, const std::string& encoding,
               const std::string& scratchPath) {
    // Commas are not allowed here, unlike in EditBinary: they separate the fields of a source
    // line, while a binary record has no separators.
    const EditCheck check =
        CheckEdit(FieldNamed(field), value, false, EncodingOf(encoding), scratchPath);
    // The && keeps the file untouched unless the check accepted the value. What goes in is the
    // checked `sourceBytes`, not the `value` from the page.
    return EditRecord(check,
                      check.accepted && EditSourceFile(path, static_cast<std::uint64_t>(line),
                                                       FieldNamed(field), check.sourceBytes));
}

val EditBinary(const std::string& path, double offset, const std::string& field,
               const std::string& value, const std::string& scratchPath) {
    // The encoding is fixed to bytes, as the text of a record is Windows-1251 whatever the source
    // was.
    const EditCheck check =
        CheckEdit(FieldNamed(field), value, true, SourceEncoding::kBytes, scratchPath);
    // A BinaryTable already open on this path shows the new values, since its rows are read from
    // the file at each call, but its fault and warnings remain those of its first read. Open a new
    // table to have the edited file checked.
    return EditRecord(check,
                      check.accepted && EditBinaryRecord(path, static_cast<std::uint64_t>(offset),
                                                         FieldNamed(field), check));
}

val RowLines(const std::string& path, const std::string& encoding) {
    // The type has to be spelled out: ArrayOf takes any callable, so a bare template name would
    // leave nothing to deduce it from.
    return ArrayOf(SourceRowLines(path, EncodingOf(encoding)), Number<std::uint64_t>);
}

}  // namespace
}  // namespace pluconv::web

// The strings are the names that scripts call. Renaming one still compiles here and fails in the
// page at run time, so both sides have to change together, as do the number and order of the
// parameters.
EMSCRIPTEN_BINDINGS(pluconv) {
    using namespace emscripten;
    using namespace pluconv::web;
    function("kindOfFile", &KindOfFile);
    function("convert", &Convert);
    function("sourceFromBinary", &SourceFromBinaryFile);
    function("spreadsheetFromBinary", &SpreadsheetFromBinaryFile);
    function("diff", &Diff);
    function("checkScaleText", &CheckScaleTextFile);
    function("lineAt", &LineAt);
    function("checkEdit", &CheckFieldEdit);
    function("editSource", &EditSource);
    function("editBinary", &EditBinary);
    function("rowLines", &RowLines);
    // The free functions become methods, because embind passes the object as their first argument,
    // the table. That keeps BinaryTable itself free of JavaScript types.
    class_<pluconv::web::BinaryTable>("BinaryTable")
        .constructor(&OpenTable)
        .function("check", &TableCheck)
        .function("rows", &TableRows)
        .function("rowAt", &TableRowAt);
}
