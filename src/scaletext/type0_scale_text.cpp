/*
 * Turns source lines, or the rows of a CSV source, into type-0 scale text. WriteType0ScaleText
 * passes each line through the source checks and sends it by its kind to WriteArticle,
 * WriteCommand or WritePassThrough, or writes a keyword line itself. Articles and commands come
 * out as a 207 line and its 208 line, the pairing that Type0Reader checks. The line loop ends with
 * the input, at a line that marks its end or when the diagnostics say to stop.
 */
#include "scaletext/type0_scale_text.h"

#include <string>

#include "article/d_command.h"
#include "article/item_code_field.h"
#include "article/record_codes.h"
#include "article/scaled_decimal.h"
#include "base/fixed_width.h"
#include "base/white_space.h"
#include "scaletext/scale_text_layout.h"
#include "scaletext/text_output.h"
#include "source/csv_rows.h"
#include "source/line_kind.h"
#include "source/scan_plu_line.h"
#include "source/source_checks.h"

namespace pluconv {
namespace {

// All fields but the PLU number go into the 207 line; the 208 line gets only what NewArticleLines
// puts there. The columns come from type0's constants, so the calls need not follow their order.
void WriteArticle(const PluFields& f, OutputFile& out) {
    using namespace type0;
    const auto [line207, line208] = NewArticleLines(out, kPluLine207, kPluLine208, f.pluno);
    PutItemCode(line207.At<kItemCode>(), f);
    PutTextOverSpaces(line207.At<kText>(), f.text);
    PutNumberOverZeros(line207.At<kPrice>(), RoundScaled(f.price, 100));
    PutNumberOverZeros(line207.At<kField7>(), f.field7);
    PutNumberOverZeros(line207.At<kField5>(), f.field5);
    PutNumberOverZeros(line207.At<kField10>(), RoundScaled(f.field10, 1));
    PutNumberOverZeros(line207.At<kField3>(), f.field3);
    PutHex4OverZeros(line207.At<kFlags>(), PluFlags(f));
    PutNumberOverZeros(line207.At<kField9>(), f.field9);
    PutNumberOverZeros(line207.At<kField8>(), f.field8);
    PutNumberOverZeros(line207.At<kField6>(), f.field6);
}

void WriteCommand(const DCommand& command, OutputFile& out) {
    using namespace type0;
    const Operation operation = command.allPlus ? Operation::kAllPlus : Operation::kOnePlu;
    // The width is a minimum: a number of eight digits lengthens both lines by two, to 47 and 24
    // characters, and Type0Reader works out the number's width from that length.
    const ZeroPadded number = FormatZeroPadded(command.pluNumber, kPluno.width);
    for (const std::string_view prefix : {kCommandPrefix207, kCommandPrefix208}) {
        std::string line(prefix);
        PutNumber(std::span(line).subspan(kOperation.at, kOperation.width),
                  static_cast<std::int64_t>(operation));
        line += number.View();
        if (prefix == kCommandPrefix207) line.append(kCommandSpaces207, ' ');
        WriteLine(out, line);
    }
}

// Fills a short line up to 895 characters, so that one of 800 gets 95 spaces; a longer one goes
// out whole.
void WritePassThrough(std::string_view line, OutputFile& out) {
    out.Write(line);
    if (line.size() < type0::kPassThroughWidth)
        out.Write(std::string(type0::kPassThroughWidth - line.size(), ' '));
    out.Write(kLineEnd);
}

}  // namespace

void WriteType0ScaleText(LineConversion& conversion) {
    OutputFile& out = conversion.output;
    SourceChecks checks(conversion, LayoutOf<type0::kStorage>{});
    if (conversion.options.format == SourceFormat::kCsv) {
        CsvRows rows(conversion, checks, ScanPluLine, true);
        while (rows.Next()) {
            if (rows.Command())
                WriteCommand(*rows.Command(), out);
            else
                WriteArticle(rows.Fields(), out);
        }
        return;
    }
    PluFields fields;  // ScanArticle sets all of them from each line
    // Stopped is asked first, so no further line is read after a stop.
    for (SourceLine read; !conversion.diagnostics.Stopped() && conversion.reader.Next(read);) {
        const std::string_view line = checks.Begin(read);
        switch (ClassifyForType0(line)) {
            case Type0LineKind::kEndOfInput:
                checks.EndOfInput(line);
                return;
            case Type0LineKind::kPassThrough:
                WritePassThrough(line, out);
                break;
            case Type0LineKind::kBlank:
                checks.Blank();
                break;
            case Type0LineKind::kKeyword:
                WriteLine(out, TrimWhiteSpace(line));
                break;
            case Type0LineKind::kDCommand: {
                const std::string_view trimmed = TrimWhiteSpace(line);
                const DCommand command = ParseDCommand(trimmed);
                checks.Command(line, DCommandArgument(trimmed), command);
                WriteCommand(command, out);
                break;
            }
            case Type0LineKind::kPlu: {
                // fields is used only when the scan succeeds; a refused line writes nothing.
                if (checks.ScanArticle<kTolerantScan>(line, fields)) WriteArticle(fields, out);
                break;
            }
        }
    }
}

}  // namespace pluconv
