#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "binary/source_from_binary.h"

namespace pluconv::web {

struct BinaryToSource {
    bool written = false;  // both files could be used
    std::optional<Diagnostic> fault;
    std::vector<Diagnostic> losses;  // the first of them
    std::uint64_t lossCount = 0;
};

// Writes the source lines that convert back into the binary PLU file at
// `binaryPath`, with the records that no line gives back as losses; the
// first `issueLimit` losses are kept.
BinaryToSource WriteSourceFromBinary(const std::string& binaryPath, const std::string& sourcePath,
                                     std::size_t issueLimit);

// The same as the rows of a spreadsheet of `style`, after its header row and,
// with `byteOrderMark`, a UTF-8 byte-order mark.
struct SpreadsheetRows {
    SpreadsheetStyle style;
    bool byteOrderMark = false;
};
BinaryToSource WriteSpreadsheetFromBinary(const std::string& binaryPath,
                                          const std::string& sheetPath, std::size_t issueLimit,
                                          const SpreadsheetRows& rows);

}  // namespace pluconv::web
