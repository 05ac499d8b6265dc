#include "source/fast_plu_scan.h"

#include <cstdint>
#include <cstring>

#include "base/digits.h"
#include "base/white_space.h"

namespace pluconv {
namespace {

// Digits that can never overflow their type, so no check is needed.
constexpr std::size_t kInt32Digits = 9;
constexpr std::size_t kInt64Digits = 18;
// The item code's columns, in the record and in scale text.
constexpr std::size_t kItemCodeDigits = 13;
// The short decimals the exact scan computes with one double operation.
constexpr auto kFloatLimit = static_cast<std::uint64_t>(kFastDecimalLimit);
constexpr std::size_t kFractionDigits = 10;
constexpr double kDoublePowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// One walk over the numeric fields of a line, its position kept in a local
// so that it stays in a register. The walk only ever steps past a digit, a
// comma or a point; when the line's last byte is none of them, every step
// lands inside the line, and the walk is unbounded: it checks no bound.
template <bool kBounded>
struct FieldWalk {
    const char* p;
    const char* const end;

    // Appends the digits at p to `value`; gives how many there were.
    std::size_t Digits(std::uint64_t& value) {
        const char* at = p;
        std::uint64_t v = value;
        for (; !kBounded || at < end; ++at) {
            const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
            if (digit > 9) break;
            v = v * 10 + digit;
        }
        const auto count = static_cast<std::size_t>(at - p);
        p = at;
        value = v;
        return count;
    }

    bool Comma() {
        if ((kBounded && p == end) || *p != ',') return false;
        ++p;
        return true;
    }

    // One to nine digits and the comma after them. One or two digits, the
    // most common fields, take a shorter way.
    // Inline at every field, as a call costs as much as a short field.
    [[gnu::always_inline]] bool Int32(std::int32_t& out) {
        if (kBounded && p == end) return false;
        const unsigned first = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (first > 9) return false;
        ++p;
        if (!kBounded || p < end) {
            if (*p == ',') {
                out = static_cast<std::int32_t>(first);
                ++p;
                return true;
            }
            const unsigned second = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (second <= 9 && (!kBounded || p + 1 < end) && p[1] == ',') {
                out = static_cast<std::int32_t>(first * 10 + second);
                p += 2;
                return true;
            }
        }
        std::uint64_t value = first;
        if (Digits(value) >= kInt32Digits || !Comma()) return false;
        out = static_cast<std::int32_t>(value);
        return true;
    }

    // Up to 18 digits, the long ones eight at a time, and the comma. The
    // common item code of thirteen takes two words.
    bool Int64(std::int64_t& out) {
        if (kBounded && p == end) return false;
        std::uint64_t value = 0;
        if (static_cast<std::size_t>(end - p) > kItemCodeDigits && p[kItemCodeDigits] == ',' &&
            ReadDigitsBefore(p + kItemCodeDigits, kItemCodeDigits, value)) {
            out = static_cast<std::int64_t>(value);
            p += kItemCodeDigits + 1;
            return true;
        }
        const char* const start = p;
        TakeEightDigitWords(p, end, value);
        Digits(value);
        if (static_cast<std::size_t>(p - start) - 1 >= kInt64Digits || !Comma()) return false;
        out = static_cast<std::int64_t>(value);
        return true;
    }

    // The same value as the exact scan's short-decimal path: the digits as
    // an integer (at most seven significant ones, so below 10^7), divided by
    // a power of ten in double, rounded to float once.
    bool Float(float& out) {
        if (kBounded && p == end) return false;
        // A lone digit, as a zero field10 often is, takes a shorter way.
        const unsigned first = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (first <= 9 && (!kBounded || p + 1 < end) && p[1] == ',') {
            out = static_cast<float>(first);
            p += 2;
            return true;
        }
        std::uint64_t digits = 0;
        std::size_t count = Digits(digits);
        std::size_t fractionDigits = 0;
        if ((!kBounded || p < end) && *p == '.') {
            ++p;
            if (kBounded && p == end) return false;
            fractionDigits = Digits(digits);
            count += fractionDigits;
        }
        if (count == 0 || count > kInt64Digits || fractionDigits > kFractionDigits ||
            digits >= kFloatLimit || !Comma())
            return false;
        out = ShortDecimal(digits, fractionDigits);
        return true;
    }

    static float ShortDecimal(std::uint64_t digits, std::size_t fraction) {
        return static_cast<float>(static_cast<std::uint32_t>(digits) /
                                  kDoublePowersOfTen[fraction]);
    }
};

template <bool kBounded>
bool Walk(std::string_view line, PluFields& f) {
    const char* const end = line.data() + line.size();
    FieldWalk<kBounded> walk{line.data(), end};
    if (!walk.Int32(f.pluno)) return false;
    const char* const itemCode = walk.p;
    if (!walk.Int64(f.itemCode)) return false;
    const auto itemCodeSize = static_cast<std::size_t>(walk.p - 1 - itemCode);
    f.itemCodeDigits = itemCodeSize <= kItemCodeDigits ? std::string_view(itemCode, itemCodeSize)
                                                       : std::string_view();
    if (!walk.Int32(f.field3) || !walk.Float(f.price) || !walk.Int32(f.field5) ||
        !walk.Int32(f.field6) || !walk.Int32(f.field7) || !walk.Int32(f.field8) ||
        !walk.Int32(f.field9) || !walk.Float(f.field10) || !walk.Int32(f.field11) ||
        !walk.Int32(f.field12) || !walk.Int32(f.field13))
        return false;
    const char* const text = walk.p;
    const auto* comma =
        static_cast<const char*>(std::memchr(text, ',', static_cast<std::size_t>(end - text)));
    const std::string_view untrimmed(
        text, static_cast<std::size_t>((comma != nullptr ? comma : end) - text));
    // Most texts have nothing to trim, which two bytes tell.
    const bool trimmed =
        untrimmed.empty() || (!IsWhiteSpace(untrimmed.front()) && !IsWhiteSpace(untrimmed.back()));
    f.text = trimmed ? untrimmed : TrimWhiteSpace(untrimmed);
    return true;
}

}  // namespace

bool FastScanPluLine(std::string_view line, PluFields& fields) {
    if (line.empty()) return false;
    const char last = line.back();
    const bool bounded = IsDecimalDigit(last) || last == ',' || last == '.';
    return bounded ? Walk<true>(line, fields) : Walk<false>(line, fields);
}

}  // namespace pluconv
