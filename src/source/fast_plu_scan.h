#pragma once

#include <cstdint>
#include <string_view>

#include "article/plu_fields.h"

namespace pluconv {

// The common PLU line read in one walk: thirteen plain unsigned decimals,
// each followed by a comma (`price` and `field10` may have a fraction), then
// the text, into every field. False for any line it does not take (a space, a sign, an empty
// field, a long number, an exponent, a letter...), with `fields` partly
// written; every line it takes, both the tolerant scan and type 1's plain
// scan read to the same values.
bool FastScanPluLine(std::string_view line, PluFields& fields);

// What the articles it takes keep to: no value below 0, and decimals below this.
constexpr std::int64_t kFastDecimalLimit = 10'000'000;

}  // namespace pluconv
