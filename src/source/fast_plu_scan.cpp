#include "source/fast_plu_scan.h"

#include <cstdint>
#include <cstring>

#include "frame/white_space.h"
#include "source/digit_run.h"

namespace pluconv {
namespace {

// Digits that can never overflow their type, so no check is needed.
constexpr std::size_t kInt32Digits = 9;
constexpr std::size_t kInt64Digits = 18;
// The item code's columns, in the record and in scale text.
constexpr std::size_t kItemCodeDigits = 13;
// The short decimals the exact scan computes with one double operation.
constexpr std::uint64_t kFloatLimit = 10'000'000;
constexpr std::size_t kFractionDigits = 10;
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// Reads digits and the comma after them; false when there are none, too
// many, or something else follows.
template <typename T, std::size_t kMaxDigits>
bool TakeInteger(const char*& p, const char* end, T& out) {
    std::uint64_t value = 0;
    const std::size_t count =
        kMaxDigits > 9 ? TakeLongDigitRun(p, end, value) : TakeDigitRun(p, end, value);
    if (count == 0 || count > kMaxDigits || p == end || *p != ',') return false;
    ++p;
    out = static_cast<T>(value);
    return true;
}

bool TakeInt32(const char*& p, const char* end, std::int32_t& out) {
    return TakeInteger<std::int32_t, kInt32Digits>(p, end, out);
}

// The same value as the exact scan's short-decimal path: the digits as an
// integer (at most seven significant ones, so below 10^7), divided by a
// power of ten in double, rounded to float once.
bool TakeFloat(const char*& p, const char* end, float& out) {
    std::uint64_t digits = 0;
    std::size_t count = TakeDigitRun(p, end, digits);
    std::size_t fraction = 0;
    if (p < end && *p == '.') {
        ++p;
        fraction = TakeDigitRun(p, end, digits);
        count += fraction;
    }
    if (count == 0 || count > kInt64Digits || fraction > kFractionDigits || digits >= kFloatLimit ||
        p == end || *p != ',')
        return false;
    ++p;
    out = static_cast<float>(static_cast<std::uint32_t>(digits) / kPowersOfTen[fraction]);
    return true;
}

}  // namespace

bool FastScanPluLine(std::string_view line, PluFields& f) {
    const char* p = line.data();
    const char* const end = p + line.size();
    if (!TakeInt32(p, end, f.pluno)) return false;
    const char* const itemCode = p;
    if (!TakeInteger<std::int64_t, kInt64Digits>(p, end, f.itemCode)) return false;
    const auto itemCodeSize = static_cast<std::size_t>(p - 1 - itemCode);
    if (itemCodeSize <= kItemCodeDigits) f.itemCodeDigits = {itemCode, itemCodeSize};
    if (!TakeInt32(p, end, f.field3) || !TakeFloat(p, end, f.price) ||
        !TakeInt32(p, end, f.field5) || !TakeInt32(p, end, f.field6) ||
        !TakeInt32(p, end, f.field7) || !TakeInt32(p, end, f.field8) ||
        !TakeInt32(p, end, f.field9) || !TakeFloat(p, end, f.field10) ||
        !TakeInt32(p, end, f.field11) || !TakeInt32(p, end, f.field12) ||
        !TakeInt32(p, end, f.field13))
        return false;
    const auto* comma =
        static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(end - p)));
    f.text = TrimWhiteSpace({p, static_cast<std::size_t>((comma != nullptr ? comma : end) - p)});
    return true;
}

}  // namespace pluconv
