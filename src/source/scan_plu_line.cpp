#include "source/scan_plu_line.h"

#include "base/white_space.h"

namespace pluconv {
namespace {

constexpr std::string_view kTolerantFormat = "%d,%I64d,%d,%f,%d,%d,%d,%d,%d,%f,%d,%d,%d";
constexpr std::string_view kPlainFormat = "%d, %I64d,%d,%f,%d,%d ,%d,%d,%d,%f,%d,%d,%d";

// Offset just past the n-th comma from `from`, or npos. The fields are
// short, so a plain loop beats a library search per comma.
std::size_t PastComma(std::string_view line, std::size_t from, int n) {
    for (; from < line.size(); ++from) {
        if (line[from] == ',' && --n == 0) return from + 1;
    }
    return std::string_view::npos;
}

bool ScanFields(std::string_view line, std::string_view format,
                ScanCursor (*cursorOver)(std::string_view), PluFields& fields, ScanEnd* end) {
    const std::optional<TextField> text = LocateTextField(line);
    if (!text) return false;
    // The numeric fields end at the 13th comma; neither format reads past it.
    ScanCursor in = cursorOver(line.substr(0, text->begin - 1));
    const auto slots = fields.ScanSlots();
    const int stored = MatchFormat(format, in, slots);
    fields.text = TrimWhiteSpace(line.substr(text->begin, text->end - text->begin));
    if (end != nullptr) *end = {stored, in.Position(), text->begin - 1};
    return true;
}

}  // namespace

std::optional<TextField> LocateTextField(std::string_view line) {
    const std::size_t begin = PastComma(line, 0, kNumericFieldCount);
    if (begin == std::string_view::npos) return std::nullopt;
    const std::size_t afterNext = PastComma(line, begin, 1);
    return TextField{begin, afterNext == std::string_view::npos ? line.size() : afterNext - 1};
}

bool ScanPluLine(std::string_view line, PluFields& fields, ScanEnd* end) {
    return ScanFields(line, kTolerantFormat, ScanCursor::ZeroFilled, fields, end);
}

bool ScanPluLinePlain(std::string_view line, PluFields& fields, ScanEnd* end) {
    return ScanFields(line, kPlainFormat, ScanCursor::Plain, fields, end);
}

}  // namespace pluconv
