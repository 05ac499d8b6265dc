/*
 * Turns a line source or a CSV source into binary output through one lambda, which is handed to
 * RunLineConversion(). Both branches feed commands and records to a single BinaryPluWriter and end
 * with WritePending(). The line branch first sorts each line into end of input, D command or
 * article.
 */
#include "binary/binary_conversion.h"

#include "article/d_command.h"
#include "binary/binary_plu_writer.h"
#include "binary/binary_storage.h"
#include "io/line_conversion.h"
#include "source/csv_rows.h"
#include "source/line_kind.h"
#include "source/scan_plu_line.h"
#include "source/source_checks.h"

namespace pluconv {

int ConvertSourceToBinary(const char* inputPath, const char* outputPath,
                          const ConversionOptions& options) {
    const auto writeBlocks = [](LineConversion& conversion) {
        BinaryPluWriter writer(conversion.output);
        // Read once the writer exists and before anything is added, so the position covers no
        // record or command.
        conversion.emptySize = conversion.output.Tell();
        SourceChecks checks(conversion, LayoutOf<kBinaryStorage>{});
        if (conversion.options.format == SourceFormat::kCsv) {
            CsvRows rows(conversion, checks, ScanPluLine, true);
            while (rows.Next()) {
                if (rows.Command())
                    writer.AddCommand(*rows.Command());
                else
                    writer.AddRecord(rows.Fields());
            }
            writer.WritePending();
            return;
        }
        PluFields fields;  // ScanArticle sets all of them from each line
        // Stopped() is asked first, so no further line is read after the diagnostics call a halt.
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
            // A line that fails the scan adds no record, and the loop goes on with the next one.
            if (checks.ScanArticle<kTolerantScan>(line, fields)) writer.AddRecord(fields);
        }
        writer.WritePending();
    };
    return RunLineConversion(inputPath, outputPath, options, writeBlocks);
}

}  // namespace pluconv
