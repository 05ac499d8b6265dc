#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace pluconv::cli {

// A column of a table that streams row by row: its width is fixed in
// advance from what the column can hold, so no row needs to be seen first.
struct TableColumn {
    std::string_view header;
    std::size_t width;  // in characters; a wider cell pushes the rest along, never cut
    bool rightAligned;
};

// Appends one row of UTF-8 cells, a space between the columns, ended by LF.
// Control characters show as '?', so that no cell breaks the layout.
void AppendTableRow(std::string& out, std::span<const TableColumn> columns,
                    std::span<const std::string> cells);
// The row of the columns' headers.
void AppendTableHeader(std::string& out, std::span<const TableColumn> columns);

}  // namespace pluconv::cli
