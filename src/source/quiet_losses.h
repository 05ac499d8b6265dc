#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "article/plu_fields.h"
#include "base/diagnostics.h"
#include "source/fast_plu_scan.h"
#include "source/field_messages.h"

// What a PLU line loses on its way to the output that the scan itself never
// tells: text after a 14th comma, control bytes written into a text, a
// decimal that single precision stores otherwise, and white space a number
// is read across.
namespace pluconv {

struct LineFinding {
    DiagnosticKind kind;
    LineMessage message;
};

// Whether a line the single pass read whole (`taken`) may lose any of it: a
// cheap test for every line, after which DescribeQuietLosses looks closer.
bool MayLoseQuietly(std::string_view line, const PluFields& fields, FastScan taken);

// The losses of a scanned line. `readUpTo` is the offset where the scan of
// the numeric fields stopped (the line's size when it read them all);
// `fields.text` is the text as written to the output, before its cut to
// `textWidth`.
void DescribeQuietLosses(std::string_view line, const PluFields& fields, std::size_t readUpTo,
                         std::size_t textWidth, std::vector<LineFinding>& found);

}  // namespace pluconv
