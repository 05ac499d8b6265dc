#pragma once

#include <string_view>

#include "article/plu_fields.h"
#include "source/fast_plu_scan.h"
#include "source/scan_plu_line.h"

namespace pluconv::fuzz {

using ExactScan = bool (*)(std::string_view, PluFields&, ScanEnd*);
using SinglePass = FastScan (*)(std::string_view, PluFields&);

// What an exact scan promises for any line: false with the fields untouched
// for fewer than 13 commas; else the fields it did not store keep what they
// held, it stops inside the numeric fields, and the text is the trimmed
// field after the 13th comma.
void CheckScanContract(std::string_view line, ExactScan scan);

// Where the single-pass scan `fast` takes the line, the exact scan reads all
// thirteen fields to the same values, floats bit for bit, and the same text,
// both end at the same place and write the same record and item-code columns.
void CheckAgreesWithFastScan(std::string_view line, SinglePass fast, ExactScan scan);

}  // namespace pluconv::fuzz
