/*
 * Converts source lines to the binary PLU file in one pass. Each line read either ends the input,
 * becomes a command block, or is scanned into fields that become a record if the checks accept it.
 * The other two methods stand apart from that pass: one fills a single record without a file, the
 * other overwrites a block header already written.
 */
#include "binary/binary_plu_writer.h"
#include "binary/binary_storage.h"
#include "frame/line_conversion.h"
#include "frame/plu_converter.h"
#include "frame/result_code.h"
#include "source/d_command.h"
#include "source/line_kind.h"
#include "source/scan_plu_line.h"
#include "source/source_checks.h"

namespace pluconv {

int CPluConverter::ConvertToBinary(int scaleType) {
    if (scaleType != 0) return kUnsupportedScaleType;
    const auto writeBlocks = [](LineConversion& conversion) {
        BinaryPluWriter writer(conversion.output);
        SourceChecks checks(conversion, LayoutOf<kBinaryStorage>{});
        PluFields fields;  // ScanArticle sets all of them from each line
        for (SourceLine read; !conversion.diagnostics.Stopped() && conversion.reader.Next(read);) {
            const std::string_view line = checks.Begin(read);
            const BinaryLineKind kind = ClassifyForBinary(line);
            if (kind == BinaryLineKind::kEndOfInput) {
                checks.EndOfInput(line);
                break;
            }
            if (kind == BinaryLineKind::kDCommand) {
                const DCommand command = ParseDCommand(line);
                checks.Command(line, DCommandArgument(line), command);
                writer.AddCommand(command);
                continue;
            }
            if (checks.ScanArticle(line, fields, ScanPluLine)) writer.AddRecord(fields);
        }
        // Reached after a stop as well as at the end of input. Of 11 records, AddRecord has closed
        // a block of 8, and the last 3 get their header here.
        writer.WritePending();
    };
    return RunLineConversion(inputPath_, outputPath_, options_, writeBlocks);
}

int CPluConverter::BuildBinaryRecord(std::string_view line, PluRecord& record) const {
    PluFields fields;
    // A line that does not scan leaves the caller's record untouched.
    if (!ScanPluLine(line, fields)) return -1;
    FillPluRecord(fields, record);
    return 0;
}

void CPluConverter::RewriteBlockHeader(OutputFile& file, std::int64_t offset, int count,
                                       BlockHeader& header) const {
    header.count = static_cast<std::uint16_t>(count);
    char bytes[kBlockHeaderSize];
    EncodeBlockHeader(header, bytes);
    // The position is kept so that later writes go on where they were, not behind the rewritten
    // header.
    const std::int64_t resume = file.Tell();
    file.Seek(offset);
    file.Write(bytes, kBlockHeaderSize);
    file.Seek(resume);
}

}  // namespace pluconv
