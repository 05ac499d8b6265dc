#pragma once

#include <cstdint>
#include <string_view>

#include "article/plu_fields.h"
#include "source/scan_plu_line.h"

namespace pluconv {

// The common PLU line read in one walk: thirteen unsigned decimals, each
// followed by a comma (`price` and `field10` may have a fraction of up to
// ten places), then the text, into every field; spaces may stand before a
// number. False for any line it does not take (a sign, a tab, a long number,
// an exponent, a letter...), with `fields` partly written. Every line it
// takes, both the tolerant scan and type 1's plain scan read to the same
// values, and with `end` it says where they end, as they would.
bool FastScanPluLine(std::string_view line, PluFields& fields, ScanEnd* end = nullptr);

// The same walk for the tolerant scan alone, which also reads an empty field
// as 0 and drops spaces before a comma: lines the plain scan stops in.
bool FastScanPluLineTolerant(std::string_view line, PluFields& fields, ScanEnd* end = nullptr);

// What the articles it takes keep to: no value below 0, and decimals below this.
constexpr std::int64_t kFastDecimalLimit = 10'000'000;

}  // namespace pluconv
