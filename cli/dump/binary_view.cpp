/*
 * Shows a binary PLU file on standard output, either through a record writer or turned back into
 * source lines or spreadsheet rows. Input arrives in chunks that are fed to a reader, which drives
 * the chosen writer. Once all input is read, the reader is finished, the output flushed, and only
 * then is a fault in the data reported, so what was readable is still shown.
 */
#include <memory>
#include <string>
#include <vector>

#include "binary/binary_plu_reader.h"
#include "binary/source_from_binary.h"
#include "commands.h"
#include "diagnostic_printer.h"
#include "dump.h"

namespace pluconv::cli {
namespace {

std::unique_ptr<RecordWriter> MakeWriter(DumpFormat format, DumpOutput& out, CodePage codePage,
                                         const std::string& inputName) {
    switch (format) {
        case DumpFormat::kJson:
            return MakeJsonWriter(out, codePage, inputName);
        case DumpFormat::kCsv:
            return MakeCsvWriter(out, codePage, inputName);
        // In practice this is the table: DumpBinary handles source and spreadsheet output before
        // it gets here.
        default:
            return MakeTableWriter(out, codePage, inputName);
    }
}

// The lines go out as they come, in the bytes that to-binary reads back:
// source lines, or the rows of a spreadsheet.
int DumpSource(DumpInput& input, const SpreadsheetDialect* spreadsheet) {
    DumpOutput out(DumpOutput::Mode::kBytes);
    std::string lines;
    std::vector<Diagnostic> losses;
    std::uint64_t lost = 0;
    if (spreadsheet != nullptr) {
        // The byte order mark has to be the first bytes out, ahead of the header.
        if (spreadsheet->byteOrderMark) out.Append("\xEF\xBB\xBF");
        out.Append(SpreadsheetHeader(spreadsheet->style));
    }
    SourceFromBinary writer = spreadsheet != nullptr
                                  ? SourceFromBinary(lines, losses, spreadsheet->style)
                                  : SourceFromBinary(lines, losses);
    BinaryPluReader reader(writer);
    // Empties both buffers after each chunk, so they don't grow with the file; the running total
    // keeps the number of losses for the exit status.
    const auto passOn = [&] {
        out.Append(lines);
        lines.clear();
        for (const Diagnostic& loss : losses) ReportFinding(input.Name(), loss);
        lost += losses.size();
        losses.clear();
    };
    const bool read = input.ReadAll([&](const char* data, std::size_t size) {
        reader.Feed(data, size);
        passOn();
    });
    if (!read) return kExitFileFailed;
    const bool valid = reader.Finish();
    // Finishing the reader may still add lines or losses, so the buffers are passed on once more.
    passOn();
    if (!out.Flush()) return kExitFileFailed;
    if (!valid) ReportFinding(input.Name(), *reader.Fault());
    // A well-formed file still gives kExitReported if even one loss was found.
    return valid && lost == 0 ? kExitDone : kExitReported;
}

}  // namespace

int DumpBinary(const std::string& path, DumpFormat format, CodePage codePage,
               const SpreadsheetDialect& spreadsheet) {
    DumpInput input;
    if (!input.Open(path)) return kExitFileFailed;
    if (format == DumpFormat::kSource) return DumpSource(input, nullptr);
    if (format == DumpFormat::kSpreadsheet) return DumpSource(input, &spreadsheet);

    // CSV rows end in CR LF on every system, so they go out as bytes.
    DumpOutput out(format == DumpFormat::kCsv ? DumpOutput::Mode::kBytes : DumpOutput::Mode::kText);
    const std::unique_ptr<RecordWriter> writer = MakeWriter(format, out, codePage, input.Name());
    BinaryPluReader reader(*writer);
    const bool read =
        input.ReadAll([&reader](const char* data, std::size_t size) { reader.Feed(data, size); });
    if (!read) return kExitFileFailed;
    const bool valid = reader.Finish();
    // The writer is ended even when the data proved faulty, but not after a failed read, which has
    // returned above.
    writer->End();
    if (!out.Flush()) return kExitFileFailed;
    if (!valid) {
        ReportFinding(input.Name(), *reader.Fault());
        return kExitReported;
    }
    return kExitDone;
}

}  // namespace pluconv::cli
