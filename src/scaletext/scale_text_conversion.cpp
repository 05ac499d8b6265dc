/*
 * Converts source text to scale text and type 0 scale text back, both ways through
 * RunLineConversion. On the way back each line is classified, Type0ReadBack picks the step from
 * that and from the lines before, and the loop carries it out. A record's source line is built at
 * its 207 line and held in `pending` until a 208 line completes it. Diagnostics tell where the
 * read-back stopped and which texts come back cut.
 */
#include "scaletext/scale_text_conversion.h"

#include <string>

#include "io/line_conversion.h"
#include "scaletext/scale_text_layout.h"
#include "scaletext/source_line_from_type0.h"
#include "scaletext/text_output.h"
#include "scaletext/type0_read_back.h"
#include "scaletext/type0_scale_text.h"
#include "scaletext/type1_scale_text.h"

namespace pluconv {

namespace {

// Says where and why the read-back stopped, unless it met only the end.
void ReportStop(LineConversion& conversion, const SourceLine& line, const Type0ReadBack& readBack) {
    // Taken before CountLinesAhead gets the reader, so that it is the number of the line that
    // stopped.
    const std::uint64_t at = conversion.reader.LineNumber();
    const LinesAhead ahead = CountLinesAhead(conversion.reader);
    // An empty line with nothing but empty lines after it is just the end of the file, not worth a
    // finding.
    if (line.text.empty() && ahead.nonEmpty == 0) return;
    const std::string& reason = readBack.StopReason();
    std::string why = reason;
    DiagnosticValues values{{"form", "stop"}, {"reason", reason}};
    values.insert(values.end(), readBack.StopValues().begin(), readBack.StopValues().end());
    // The mark's three bytes belong to the first line's text, so it is looked for there alone. It
    // goes both into the message and into the values.
    if (at == 1 && line.text.starts_with("\xEF\xBB\xBF")) {
        why += " (the file starts with a UTF-8 byte-order mark)";
        values.push_back({"mark", "utf-8"});
    }
    if (ahead.nonEmpty > 0) {
        why += "; " + ahead.Unread();
        ahead.AddValues(values);
    }
    conversion.diagnostics.Report(DiagnosticKind::kReadBackStopped, at, 1,
                                  "the read-back stops here: " + why, std::move(values));
}

// A source line ends its text at a comma: the text comes back cut there.
void ReportTextComma(LineConversion& conversion, std::string_view line207) {
    const std::string_view text = FieldIn(line207, type0::kText);
    // The first comma decides, since later ones fall in the part that is cut off.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return;
    // The column counts from 1 over the whole line: with a field at offset 20 and a comma at 4
    // within it, the column is 20 + 4 + 1 = 25 and the text comes back cut to 4 bytes.
    conversion.diagnostics.Report(
        DiagnosticKind::kTextComma, conversion.reader.LineNumber(), type0::kText.at + comma + 1,
        "the text holds a comma, where a source line ends it: it comes back cut to " +
            std::to_string(comma) + (comma == 1 ? " byte" : " bytes"),
        {{"form", "comes-back-cut"}, {"bytes", std::to_string(comma)}});
}

}  // namespace

// Every scaleType but 0 is written as type 1, so a caller has to turn down other numbers
// beforehand.
int ConvertSourceToScaleText(int scaleType, const char* inputPath, const char* outputPath,
                             const ConversionOptions& options) {
    return RunLineConversion(inputPath, outputPath, options,
                             scaleType == 0 ? WriteType0ScaleText : WriteType1ScaleText);
}

int ConvertType0ToSource(const char* inputPath, const char* outputPath,
                         const ConversionOptions& options) {
    return RunLineConversion(inputPath, outputPath, options, [](LineConversion& conversion) {
        // Every line kind type 0 writes reads back; an article's or a
        // command's source line is written once its 208 line completes it.
        LineReader& reader = conversion.reader;
        Type0ReadBack readBack;
        std::string buffer;
        std::string command;
        // A view that is written in a later pass of the loop than the one that sets it, so the
        // strings it may rest on are declared out here too. Moving `command` into the loop would
        // leave the view dangling.
        std::string_view pending;
        for (SourceLine line; reader.Next(line);) {
            const ReadBackLine kind = ClassifyReadBackLine(line.text, line.text.size());
            // Called once for each line, in order, because readBack remembers between calls
            // whether a 207 line is waiting.
            switch (readBack.Take(kind, reader.LineNumber(), line.text.size(), line.terminated)) {
                case Type0ReadBack::Step::kWaits:
                    if (kind.kind == ReadBackKind::kArticle207) {
                        pending = SourceLineFromType0(line.text, buffer, conversion.encoding);
                        // The reader still stands on the 207 line here, so the finding gets that
                        // line's number.
                        if (conversion.diagnostics) ReportTextComma(conversion, line.text);
                    } else {
                        command = CommandSourceLine(kind);
                        pending = command;
                    }
                    break;
                case Type0ReadBack::Step::kArticle:
                    // The current line is the 208 line, but what goes out is the source line held
                    // since the 207 line. Counting here leaves a record without its pair out of
                    // the summary.
                    WriteLine(conversion.output, pending);
                    ++conversion.summary.articles;
                    break;
                case Type0ReadBack::Step::kCommand:
                    WriteLine(conversion.output, pending);
                    ++conversion.summary.commands;
                    break;
                case Type0ReadBack::Step::kCopy:
                    // A pass-through line is turned back by PassThroughSourceLine, other copied
                    // lines go out unchanged, and neither adds to the summary.
                    WriteLine(conversion.output, kind.kind == ReadBackKind::kPassThrough
                                                     ? PassThroughSourceLine(line.text)
                                                     : line.text);
                    break;
                case Type0ReadBack::Step::kStop:
                    if (conversion.diagnostics) ReportStop(conversion, line, readBack);
                    // Leaves the whole lambda, so the check after the loop does not add a second
                    // finding to this stop.
                    return;
            }
        }
        if (readBack.EndsWaiting()) {
            conversion.diagnostics.Report(
                DiagnosticKind::kReadBackStopped, readBack.WaitingLine(), 1,
                std::string("the 207 line has no 208 line after it: the ") +
                    readBack.WaitingRecord() + " is not written",
                {{"form", "no-208-line"}, {"record", readBack.WaitingRecord()}});
        }
    });
}

}  // namespace pluconv
