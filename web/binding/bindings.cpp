// The binding layer's face to JavaScript: plain objects and arrays built
// from the library's records, files named by paths in the module's
// in-memory file system.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binary_table.h"
#include "binary_to_source.h"
#include "content_kind.h"
#include "diagnostic_collector.h"
#include "frame/code_pages.h"
#include "source/plu_fields.h"
#include "source_line.h"
#include "web_conversion.h"

namespace pluconv::web {
namespace {

using emscripten::val;

template <typename T>
double Number(T value) {
    return static_cast<double>(value);
}

template <typename T, typename Convert>
val ArrayOf(const std::vector<T>& items, Convert convert) {
    val array = val::array();
    for (const T& item : items) array.call<void>("push", convert(item));
    return array;
}

val IssueRecord(const BinaryIssue& issue) {
    val record = val::object();
    record.set("offset", Number(issue.offset));
    record.set("field", issue.field);
    record.set("expected", QuotedBytes(issue.expected));
    record.set("found", QuotedBytes(issue.found));
    record.set("message", issue.Message());
    return record;
}

val DiagnosticRecord(const Diagnostic& d) {
    val record = val::object();
    record.set("kind", std::string(KindName(d.kind)));
    record.set("severity", std::string(SeverityName(SeverityOf(d.kind))));
    record.set("file", std::string(d.file == DiagnosticFile::kInput ? "input" : "output"));
    record.set("line", Number(d.line));
    record.set("column", Number(d.column));
    record.set("message", d.message);
    return record;
}

WebConversion ConversionNamed(const std::string& name) {
    if (name == "to-scale-text-0") return WebConversion::kToScaleText0;
    if (name == "to-scale-text-1") return WebConversion::kToScaleText1;
    if (name == "from-scale-text") return WebConversion::kScaleTextToSource;
    return WebConversion::kToBinary;
}

// {result, diagnostics: [...], counts: {note, warning, error, total}, summary: {...}}
val Convert(const std::string& conversion, const std::string& inputPath,
            const std::string& outputPath, bool utf8, double limit) {
    DiagnosticCollector collector(static_cast<std::size_t>(limit));
    const int result =
        RunConversion(ConversionNamed(conversion), inputPath, outputPath,
                      utf8 ? SourceEncoding::kUtf8 : SourceEncoding::kBytes, collector);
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
    val report = val::object();
    report.set("result", result);
    report.set("diagnostics", ArrayOf(collector.Kept(), DiagnosticRecord));
    report.set("counts", counts);
    report.set("summary", summary);
    return report;
}

std::string KindOfFile(const std::string& path) {
    std::string start(4096, '\0');
    std::ifstream file(path, std::ios::binary);
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(file.gcount()));
    switch (KindOfContent(start)) {
        case ContentKind::kBinary:
            return "binary";
        case ContentKind::kScaleText0:
            return "scale-text-0";
        case ContentKind::kScaleText1:
            return "scale-text-1";
        case ContentKind::kSourceText:
            break;
    }
    return "source";
}

// The texts of the file as UTF-8 for the page: the scale's bytes are Windows-1251.
val RowRecord(const TableRow& row) {
    val record = val::object();
    record.set("offset", Number(row.offset));
    record.set("operation", static_cast<int>(row.operation));
    record.set("pluno", row.pluno);
    if (row.operation != Operation::kPluData) return record;
    record.set("itemCode", Cp1251ToUtf8(row.itemCode));
    record.set("text", Cp1251ToUtf8(row.text));
    record.set("price", row.price);
    record.set("field3", row.field3);
    record.set("field5", row.field5);
    record.set("field6", row.field6);
    record.set("field7", row.field7);
    record.set("field8", row.field8);
    record.set("field9", row.field9);
    record.set("field10", row.field10);
    record.set("field11", (row.flags & kFlagField11) != 0 ? 1 : 0);
    record.set("field12", (row.flags & kFlagField12) != 0 ? 1 : 0);
    record.set("field13", (row.flags & kFlagField13) != 0 ? 1 : 0);
    record.set("flags", row.flags);
    return record;
}

std::unique_ptr<BinaryTable> OpenTable(const std::string& path, double issueLimit) {
    return std::make_unique<BinaryTable>(path, static_cast<std::size_t>(issueLimit));
}

// {valid, fault: issue or null, warnings: [...], warningCount, rowCount}
val TableCheck(const BinaryTable& table) {
    val check = val::object();
    check.set("opened", table.Opened());
    check.set("valid", table.Valid());
    check.set("fault", table.Fault() ? IssueRecord(*table.Fault()) : val::null());
    check.set("warnings", ArrayOf(table.Warnings(), IssueRecord));
    check.set("warningCount", Number(table.WarningCount()));
    check.set("rowCount", Number(table.RowCount()));
    return check;
}

val TableRows(const BinaryTable& table, double first, double count) {
    return ArrayOf(table.Rows(static_cast<std::size_t>(first), static_cast<std::size_t>(count)),
                   RowRecord);
}

val TableRowAt(const BinaryTable& table, double offset) {
    const std::optional<std::size_t> row = table.RowAt(static_cast<std::uint64_t>(offset));
    return row ? val(Number(*row)) : val::null();
}

// {written, fault, losses: [...], lossCount}
val SourceFromBinaryFile(const std::string& binaryPath, const std::string& sourcePath,
                         double issueLimit) {
    const BinaryToSource run =
        WriteSourceFromBinary(binaryPath, sourcePath, static_cast<std::size_t>(issueLimit));
    val record = val::object();
    record.set("written", run.written);
    record.set("fault", run.fault ? IssueRecord(*run.fault) : val::null());
    record.set("losses", ArrayOf(run.losses, IssueRecord));
    record.set("lossCount", Number(run.lossCount));
    return record;
}

// {before, marked, after}: the line split around the byte at `column`
// (with the rest of its character in UTF-8), or null past the end.
val LineAt(const std::string& path, double number, double column, bool utf8) {
    const std::optional<std::string> line = SourceLineAt(path, static_cast<std::uint64_t>(number));
    if (!line) return val::null();
    const std::string_view bytes = *line;
    const std::size_t at =
        std::min(bytes.size(), static_cast<std::size_t>(std::max(column, 1.0)) - 1);
    std::size_t end = std::min(bytes.size(), at + 1);
    if (utf8) {
        while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
    }
    const auto text = [utf8](std::string_view part) {
        return utf8 ? std::string(part) : Cp1251ToUtf8(part);
    };
    val record = val::object();
    record.set("before", text(bytes.substr(0, at)));
    record.set("marked", text(bytes.substr(at, end - at)));
    record.set("after", text(bytes.substr(end)));
    return record;
}

}  // namespace
}  // namespace pluconv::web

EMSCRIPTEN_BINDINGS(pluconv) {
    using namespace emscripten;
    using namespace pluconv::web;
    function("kindOfFile", &KindOfFile);
    function("convert", &Convert);
    function("sourceFromBinary", &SourceFromBinaryFile);
    function("lineAt", &LineAt);
    class_<pluconv::web::BinaryTable>("BinaryTable")
        .constructor(&OpenTable)
        .function("check", &TableCheck)
        .function("rows", &TableRows)
        .function("rowAt", &TableRowAt);
}
