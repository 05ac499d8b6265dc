/*
 * Pads UTF-8 cells with spaces to the widths of their columns, counted in characters and not in
 * bytes. The header is built as an ordinary row, so it lines up with the rows below it.
 */
#include "text_table.h"

#include <algorithm>
#include <vector>

namespace pluconv::cli {
namespace {

// Continuation bytes have the form 10xxxxxx. Leaving them out counts a character once: C3 A9 is
// two bytes but one character.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CharacterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuationByte(c); }));
}

bool IsControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

}  // namespace

void AppendTableRow(std::string& out, std::span<const TableColumn> columns,
                    std::span<const std::string> cells) {
    const std::size_t begin = out.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string_view cell = i < cells.size() ? std::string_view(cells[i]) : "";
        const std::size_t count = CharacterCount(cell);
        const std::size_t fill = columns[i].width > count ? columns[i].width - count : 0;
        if (i > 0) out += ' ';
        if (columns[i].rightAligned) out.append(fill, ' ');
        const std::size_t at = out.size();
        out += cell;
        // One byte replaces one byte, so the fill counted above still holds.
        std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), IsControl, '?');
        if (!columns[i].rightAligned) out.append(fill, ' ');
    }
    // Cuts trailing blanks of this row only. If the row is all blanks, the search finds nothing or
    // ends before begin, and the row shrinks to a bare LF.
    const std::size_t end = out.find_last_not_of(' ');
    out.resize(end == std::string::npos || end < begin ? begin : end + 1);
    out += '\n';
}

void AppendTableHeader(std::string& out, std::span<const TableColumn> columns) {
    std::vector<std::string> headers;
    for (const TableColumn& column : columns) headers.emplace_back(column.header);
    AppendTableRow(out, columns, headers);
}

}  // namespace pluconv::cli
