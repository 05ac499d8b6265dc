#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "article/plu_fields.h"

namespace pluconv {

// Where the text of a PLU line stands: after its 13th comma, up to its 14th
// comma or the end of the line. None when the line has fewer than 13 commas.
struct TextField {
    std::size_t begin;
    std::size_t end;
};
std::optional<TextField> LocateTextField(std::string_view line);

// Where the scan of the numeric fields ended, for telling a user why.
struct ScanEnd {
    int fieldsStored = 0;        // 13 when every numeric field was read
    std::size_t stoppedAt = 0;   // offset in the line of the first byte not read
    std::size_t numericEnd = 0;  // offset of the 13th comma
};

// The tolerant scan of one PLU line, untrimmed as read. Fields start from
// the values the caller put in `fields`; a field that does not scan stops the
// scan and it and all later fields keep those values. Spaces within the
// numeric fields are dropped and an empty field reads 0. Returns false, with
// `fields` untouched, for a line of fewer than 13 commas. With `end`, says
// where the scan stopped.
bool ScanPluLine(std::string_view line, PluFields& fields, ScanEnd* end = nullptr);

// The plain scan of scale type 1: the numeric fields as they stand, no
// spaces dropped and no zeros put in. White space in front of a number is
// skipped and signs are read, but an empty field or white space before a
// comma stops the scan (only field 6 may have it). Otherwise as ScanPluLine.
bool ScanPluLinePlain(std::string_view line, PluFields& fields, ScanEnd* end = nullptr);

}  // namespace pluconv
