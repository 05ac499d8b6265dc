/*
 * Finds the column that a spreadsheet's header cell names. Folded brings the cell to a form
 * without case or spacing, and ColumnNamed looks for it first among the columns' own names, then
 * among the aliases.
 */
#include "article/spreadsheet_columns.h"

#include <string>

namespace pluconv {
namespace {

// Lower case for ASCII letters and the Cyrillic capitals of U+0410..U+042F
// and U+0401; spaces, tabs, no-break spaces, '_' and '-' dropped.
std::string Folded(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Zero past the end, so a lead byte cut off there matches no pair and is copied as it is.
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        if (c == ' ' || c == '\t' || c == '_' || c == '-') continue;
        if (c == 0xC2 && next == 0xA0) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xD0 && next >= 0x90 && next <= 0x9F) {  // А..П
            out += '\xD0';
            out += static_cast<char>(next + 0x20);
            ++i;
        } else if (c == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р..Я
            // These sixteen letters change their lead byte too: D0 A0 becomes D1 80.
            out += '\xD1';
            out += static_cast<char>(next - 0x20);
            ++i;
        } else if (c == 0xD0 && next == 0x81) {  // Ё
            out += "\xD1\x91";
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::optional<std::size_t> ColumnNamed(std::string_view utf8Name) {
    const std::string name = Folded(utf8Name);
    // Both sides are folded, since "itemCode" has a capital itself: "Item Code" and "item_code"
    // both meet it as "itemcode".
    for (std::size_t column = 0; column < kColumnNames.size(); ++column)
        if (Folded(kColumnNames[column]) == name) return column;
    for (const ColumnAlias& alias : kColumnAliases)
        if (alias.name == name) return alias.column;
    return std::nullopt;
}

}  // namespace pluconv
