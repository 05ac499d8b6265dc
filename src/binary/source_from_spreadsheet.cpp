/*
 * Turns a spreadsheet's CSV rows into source lines. A copy of the caller's options is forced to
 * CSV, the line runner calls the body with the open conversion, and the loop writes one line ended
 * by CR LF for each row it gets, whether a command or an article.
 */
#include "binary/source_from_spreadsheet.h"

#include <string>

#include "binary/binary_storage.h"
#include "io/line_conversion.h"
#include "source/csv_rows.h"
#include "source/source_checks.h"

namespace pluconv {

int ConvertSpreadsheetToSource(const char* inputPath, const char* outputPath,
                               const ConversionOptions& options) {
    ConversionOptions csv = options;
    csv.format = SourceFormat::kCsv;
    return RunLineConversion(inputPath, outputPath, csv, [](LineConversion& conversion) {
        SourceChecks checks(conversion, LayoutOf<kBinaryStorage>{});
        CsvRows rows(conversion, checks, ScanPluLine, true);
        // Declared outside the loop so that each row reuses the capacity of the one before.
        std::string line;
        while (rows.Next()) {
            line.clear();
            if (const auto& command = rows.Command()) {
                line = command->allPlus ? "D:A" : "D:" + std::to_string(command->pluNumber);
            } else {
                const PluFields& fields = rows.Fields();
                line = rows.NumericPart();
                // Without a comma, find gives npos and substr takes the whole text. With "Milk,
                // 2%" the comma is at 4, so "Milk" is written and a cut to 4 bytes is reported.
                const std::size_t comma = fields.text.find(',');
                line += fields.text.substr(0, comma);
                if (comma != std::string_view::npos)
                    rows.ReportText(DiagnosticKind::kTextComma,
                                    "the text holds a comma, where a source line ends it: cut to " +
                                        std::to_string(comma) + (comma == 1 ? " byte" : " bytes"),
                                    {{"form", "cut"}, {"bytes", std::to_string(comma)}});
            }
            line += "\r\n";
            conversion.output.Write(line);
        }
    });
}

}  // namespace pluconv
