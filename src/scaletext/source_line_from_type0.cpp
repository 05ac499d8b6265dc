#include "scaletext/source_line_from_type0.h"

#include <algorithm>
#include <cstdint>

#include "frame/code_pages.h"
#include "frame/white_space.h"
#include "scaletext/printf_columns.h"
#include "scaletext/scale_text_layout.h"
#include "source/plu_fields.h"
#include "source/scan_format.h"

namespace pluconv {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The leading hexadecimal number of a field, white space skipped; 0 without one.
std::uint32_t LeadingHex(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// A column of the 207 line as atoi reads it, saturated to 32 bits. A column
// of digits only, as the writer leaves them, needs no more than a sum.
std::int32_t ColumnNumber(std::string_view column) {
    constexpr std::size_t kSumDigits = 18;  // no overflow in 64 bits
    if (column.size() > kSumDigits) return LeadingInteger(column);
    std::uint64_t value = 0;
    for (const char c : column) {
        const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
        if (digit > 9) return LeadingInteger(column);
        value = value * 10 + digit;
    }
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, 0x7FFFFFFF));
}

int Bit(std::uint32_t flags, std::uint16_t bit) {
    return (flags & bit) != 0 ? 1 : 0;
}

}  // namespace

void AppendSourceLine(std::string_view line, std::string& out, SourceEncoding encoding) {
    using namespace type0;
    const auto number = [line](LineField f) { return ColumnNumber(FieldIn(line, f)); };
    // Bytes copied as they stand, in the encoding of the source written.
    const auto appendCopied = [&out, encoding](std::string_view bytes, std::size_t width) {
        if (encoding == SourceEncoding::kUtf8)
            AppendRightAligned(out, Cp1251ToUtf8(bytes), width);
        else
            AppendRightAligned(out, bytes, width);
    };
    const std::uint32_t flags = LeadingHex(FieldIn(line, kFlags));

    AppendInteger(out, number(kPluno), 6);
    out += ',';
    appendCopied(FieldIn(line, kItemCode), 13);
    out += ',';
    AppendInteger(out, number(kField3), 2);
    out += ',';
    AppendFixed(out, static_cast<float>(number(kPrice) / 100.0), 7, 2);
    out += ',';
    AppendInteger(out, number(kField5), 2);
    out += ',';
    AppendInteger(out, number(kField6), 3);
    out += ',';
    AppendInteger(out, number(kField7));
    out += ',';
    AppendInteger(out, number(kField8), 3);
    out += ',';
    AppendInteger(out, number(kField9), 3);
    out += ',';
    // Written unscaled, so read unscaled: the round trip keeps the value.
    AppendFixed(out, static_cast<float>(number(kField10)), 8, 3);
    out += ',';
    AppendInteger(out, Bit(flags, kFlagField11));
    out += ',';
    AppendInteger(out, Bit(flags, kFlagField12));
    out += ',';
    AppendInteger(out, Bit(flags, kFlagField13));
    out += ',';
    appendCopied(TrimWhiteSpace(FieldIn(line, kText)), 0);
}

}  // namespace pluconv
