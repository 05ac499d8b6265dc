#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "article/plu_fields.h"

namespace pluconv {

// The columns of a spreadsheet of PLU articles: the thirteen numeric fields
// in line order, then the text and the command.
constexpr std::size_t kTextColumn = kNumericFieldNames.size();
constexpr std::size_t kCommandColumn = kTextColumn + 1;
constexpr std::size_t kColumnCount = kCommandColumn + 1;

// Each column's name, as a header row written from a PLU file has it.
constexpr std::array<std::string_view, kColumnCount> kColumnNames = [] {
    std::array<std::string_view, kColumnCount> names{};
    for (std::size_t i = 0; i < kNumericFieldNames.size(); ++i) names[i] = kNumericFieldNames[i];
    names[kTextColumn] = "text";
    names[kCommandColumn] = "command";
    return names;
}();

struct ColumnAlias {
    std::string_view name;  // lower case UTF-8, no spaces
    std::size_t column;
};

// Other names a header may give the four columns whose meaning is known.
constexpr std::array<ColumnAlias, 8> kColumnAliases = {{
    {"plu", 0},
    {"\xD0\xBF\xD0\xBB\xD1\x83", 0},  // ПЛУ
    {"barcode", 1},
    {"ean", 1},
    {"\xD1\x88\xD1\x82\xD1\x80\xD0\xB8\xD1\x85\xD0\xBA\xD0\xBE\xD0\xB4", 1},  // Штрихкод
    {"\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0", kPriceField},                        // Цена
    {"name", kTextColumn},
    // Наименование
    {"\xD0\xBD\xD0\xB0\xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xB8"
     "\xD0\xB5",
     kTextColumn},
}};

// The column a header cell names, in UTF-8, case (Latin and Cyrillic) and
// spaces ignored; none for a name of no column.
std::optional<std::size_t> ColumnNamed(std::string_view utf8Name);

}  // namespace pluconv
