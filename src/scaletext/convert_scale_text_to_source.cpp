#include <string>

#include "frame/line_conversion.h"
#include "frame/plu_converter.h"
#include "scaletext/scale_text_layout.h"
#include "scaletext/source_line_from_type0.h"
#include "scaletext/text_output.h"

namespace pluconv {

int CPluConverter::ConvertScaleTextToSource() {
    return RunLineConversion(inputPath_, outputPath_, [](LineReader& reader, OutputFile& out) {
        // Pairs of a 207 and a 208 line; a line of another length ends the
        // conversion quietly. A line without a line end is the last one, so
        // a 207 line of that kind has no pair, while a 208 line still
        // completes its own.
        std::string sourceLine;
        for (SourceLine line; reader.Next(line) && line.text.size() == type0::kPluLine207.size();) {
            sourceLine.clear();
            AppendSourceLine(line.text, sourceLine);
            if (!reader.Next(line) || line.text.size() != type0::kPluLine208.size()) break;
            WriteLine(out, sourceLine);
        }
    });
}

}  // namespace pluconv
