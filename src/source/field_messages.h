#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "article/field_storage.h"
#include "article/plu_fields.h"
#include "base/diagnostics.h"
#include "source/scan_plu_line.h"

namespace pluconv {

// A message about one place in a line: its 1-based byte column, text and values.
struct LineMessage {
    std::size_t column;
    std::string text;
    DiagnosticValues values;
};

// Why the scan of a PLU line ended before its 13th comma, if it did: the
// field, the byte that stopped it and the fields that fell back to 0.
std::optional<LineMessage> DescribeScanStop(std::string_view line, const ScanEnd& end,
                                            const PluFields& fields);

// The numbers of a scanned line that `layout` cannot hold as read: cut to
// their digits, narrowed to their bits, or saturated by the scan.
std::vector<LineMessage> DescribeCutNumbers(std::string_view line, const ScanEnd& end,
                                            const PluFields& fields, const StorageLayout& layout);

}  // namespace pluconv
