#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "article/plu_fields.h"
#include "source/scan_plu_line.h"

namespace pluconv {

// What the single pass gives: whether it took the line, and then where its
// numeric fields end, as the exact scans would say, and whether it read past
// a space in them. Small enough to come back in a register.
class FastScan {
public:
    // Above any offset of a line, for a line whose numeric fields hold a space.
    static constexpr std::size_t kSkippedSpace = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    FastScan() = default;
    // The offset past the 13th comma, with kSkippedSpace added when it is so.
    explicit FastScan(std::size_t textBegin) : state_(textBegin) {}
    explicit operator bool() const { return state_ != 0; }
    // Every field read, up to the 13th comma.
    ScanEnd End() const { return {13, TextBegin() - 1, TextBegin() - 1}; }
    // Whether the numeric fields hold a space, which both scans read past.
    bool SkippedSpace() const { return (state_ & kSkippedSpace) != 0; }

private:
    std::size_t TextBegin() const { return state_ & ~kSkippedSpace; }

    std::size_t state_ = 0;  // 0 for a line not taken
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
