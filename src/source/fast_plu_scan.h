#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "article/plu_fields.h"
#include "source/scan_plu_line.h"

namespace pluconv {

// What the single pass gives: whether it took the line, and then where its
// numeric fields end, as the exact scans would say. Small enough to come
// back in a register.
class FastScan {
public:
    FastScan() = default;
    explicit FastScan(std::size_t textBegin) : textBegin_(textBegin) {}
    explicit operator bool() const { return textBegin_ != 0; }
    // Every field read, up to the 13th comma.
    ScanEnd End() const { return {13, textBegin_ - 1, textBegin_ - 1}; }

private:
    std::size_t textBegin_ = 0;  // past the 13th comma; 0 for a line not taken
};

// The common PLU line read in one walk: thirteen unsigned decimals, each
// followed by a comma (`price` and `field10` may have a fraction of up to
// ten places), then the text, into every field; spaces may stand before a
// number. False for any line it does not take (a sign, a tab, a long number,
// an exponent, a letter...), with `fields` partly written. Every line it
// takes, both the tolerant scan and type 1's plain scan read to the same
// values.
FastScan FastScanPluLine(std::string_view line, PluFields& fields);

// The same walk for the tolerant scan alone, which also reads an empty field
// as 0 and drops spaces before a comma: lines the plain scan stops in.
FastScan FastScanPluLineTolerant(std::string_view line, PluFields& fields);

// What the articles it takes keep to: no value below 0, and decimals below this.
constexpr std::int64_t kFastDecimalLimit = 10'000'000;

}  // namespace pluconv
