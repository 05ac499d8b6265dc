/*
 * Turns source lines or CSV rows into type-1 scale text, two lines for each article and nothing
 * else. WriteType1ScaleText reads and checks the source, and WriteArticle fills both lines from
 * the scanned fields. No kinds of line are told apart here, so every line before the end of the
 * input goes through the same scan.
 */
#include "scaletext/type1_scale_text.h"

#include "article/item_code_field.h"
#include "article/scaled_decimal.h"
#include "base/fixed_width.h"
#include "scaletext/scale_text_layout.h"
#include "scaletext/text_output.h"
#include "source/csv_rows.h"
#include "source/scan_plu_line.h"
#include "source/source_checks.h"

namespace pluconv {
namespace {

// Unlike in type 0, fields 6, 8, 9 and 10 go into the 208 line, so both lines have to be filled.
void WriteArticle(const PluFields& f, OutputFile& out) {
    using namespace type1;
    const auto [line207, line208] = NewArticleLines(out, kPluLine207, kPluLine208, f.pluno);
    PutItemCode(line207.At<kItemCode>(), f);
    PutText(line207.At<kText>(), f.text);
    PutNumberOverZeros(line207.At<kPrice>(), RoundScaled(f.price, 100));
    PutNumberOverZeros(line207.At<kField7>(), f.field7);
    PutNumberOverZeros(line207.At<kField3>(), f.field3);
    PutNumberOverZeros(line207.At<kField5>(), f.field5);
    PutHex4OverZeros(line207.At<kFlags>(), PluFlags(f));
    PutNumberOverZeros(line208.At<kField6>(), f.field6);
    PutNumberOverZeros(line208.At<kField9>(), f.field9);
    PutNumberOverZeros(line208.At<kField8>(), f.field8);
    PutNumberOverZeros(line208.At<kField10>(), RoundScaled(f.field10, 1));
}

}  // namespace

void WriteType1ScaleText(LineConversion& conversion) {
    SourceChecks checks(conversion, LayoutOf<type1::kStorage>{});
    if (conversion.options.format == SourceFormat::kCsv) {
        CsvRows rows(conversion, checks, ScanPluLinePlain, false);
        while (rows.Next()) WriteArticle(rows.Fields(), conversion.output);
        return;
    }
    PluFields fields;  // ScanArticle sets all of them from each line
    for (SourceLine read; !conversion.diagnostics.Stopped() && conversion.reader.Next(read);) {
        const std::string_view line = checks.Begin(read);
        // Only a line with no characters at all ends the input; one of white space goes on to the
        // scan.
        if (line.empty()) {
            checks.EndOfInput(line);
            return;
        }
        if (checks.ScanArticle<kPlainScan>(line, fields)) WriteArticle(fields, conversion.output);
    }
}

}  // namespace pluconv
