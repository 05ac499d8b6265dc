#include "scaletext/scale_text_conversion.h"

#include <string>

#include "io/line_conversion.h"
#include "scaletext/scale_text_layout.h"
#include "scaletext/source_line_from_type0.h"
#include "scaletext/text_output.h"
#include "scaletext/type0_scale_text.h"
#include "scaletext/type1_scale_text.h"

namespace pluconv {

namespace {

// Says where and why the read-back stopped, unless it met only the end.
void ReportStop(LineConversion& conversion, const SourceLine& line, std::size_t expected) {
    const std::uint64_t at = conversion.reader.LineNumber();
    const LinesAhead ahead = CountLinesAhead(conversion.reader);
    if (line.text.empty() && ahead.nonEmpty == 0) return;
    const std::string kind = expected == type0::kPluLine207.size() ? "207" : "208";
    std::string why = "the line has " + std::to_string(line.text.size()) + " characters, a " +
                      kind + " line has " + std::to_string(expected);
    if (line.text.size() == expected) why = "the " + kind + " line has no line end";
    if (at == 1 && line.text.starts_with("\xEF\xBB\xBF"))
        why += " (the file starts with a UTF-8 byte-order mark)";
    if (ahead.nonEmpty > 0) why += "; " + ahead.Unread();
    conversion.diagnostics.Report(DiagnosticKind::kReadBackStopped, at, 1,
                                  "the read-back stops here: " + why);
}

// A source line ends its text at a comma: the text comes back cut there.
void ReportTextComma(LineConversion& conversion, std::string_view line207) {
    const std::string_view text = FieldIn(line207, type0::kText);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return;
    conversion.diagnostics.Report(DiagnosticKind::kTextComma, conversion.reader.LineNumber(),
                                  type0::kText.at + comma + 1,
                                  "the text holds a comma, where a source line ends it: it comes "
                                  "back cut to " +
                                      std::to_string(comma) + " bytes");
}

}  // namespace

int ConvertSourceToScaleText(int scaleType, const char* inputPath, const char* outputPath,
                             const ConversionOptions& options) {
    return RunLineConversion(inputPath, outputPath, options,
                             scaleType == 0 ? WriteType0ScaleText : WriteType1ScaleText);
}

int ConvertType0ToSource(const char* inputPath, const char* outputPath,
                         const ConversionOptions& options) {
    return RunLineConversion(inputPath, outputPath, options, [](LineConversion& conversion) {
        // Pairs of a 207 and a 208 line; a line of another length ends the
        // conversion. A line without a line end is the last one, so a 207
        // line of that kind has no pair, while a 208 line still completes
        // its own.
        LineReader& reader = conversion.reader;
        std::string buffer;
        for (SourceLine line; reader.Next(line);) {
            if (line.text.size() != type0::kPluLine207.size() || !line.terminated) {
                if (conversion.diagnostics) ReportStop(conversion, line, type0::kPluLine207.size());
                return;
            }
            const std::string_view sourceLine =
                SourceLineFromType0(line.text, buffer, conversion.encoding);
            if (conversion.diagnostics) ReportTextComma(conversion, line.text);
            if (!reader.Next(line)) {
                conversion.diagnostics.Report(DiagnosticKind::kReadBackStopped, reader.LineNumber(),
                                              1,
                                              "the 207 line has no 208 line after it: the "
                                              "article is not written");
                return;
            }
            if (line.text.size() != type0::kPluLine208.size()) {
                if (conversion.diagnostics) ReportStop(conversion, line, type0::kPluLine208.size());
                return;
            }
            WriteLine(conversion.output, sourceLine);
            ++conversion.summary.articles;
        }
    });
}

}  // namespace pluconv
