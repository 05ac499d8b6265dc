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

// Where a field that starts with no digit ends, and whether it held a space.
struct SpacedField {
    const char* next;  // past its comma; null for a field not taken
    std::size_t skippedSpace;
};

template <bool kBounded, bool kTolerant>
SpacedField SpacedInt32(const char* p, const char* end, std::int32_t& out);

// Past the spaces at p. Out of line, as few lines have any, and apart from
// the walk, whose position stays in a register.
template <bool kBounded>
[[gnu::noinline]] const char* PastSpaces(const char* p, const char* end) {
    while ((!kBounded || p < end) && *p == ' ') ++p;
    return p;
}

// A decimal of no digit (which the tolerant scan reads as 0 where there is
// no point either), of too many digits to have been read without wrapping,
// or with zeros after its fraction to be dropped so that it is short enough.
// True when it is one of the single pass, now as short as it takes.
template <bool kTolerant>
[[gnu::noinline]] bool UnusualDecimal(std::size_t count, bool point, std::uint64_t& digits,
                                      std::size_t& fractionDigits) {
    if (count == 0) return kTolerant && !point;
    if (count > kInt64Digits) return false;
    while ((digits >= kFloatLimit || fractionDigits > kFractionDigits) && fractionDigits > 0 &&
           digits % 10 == 0) {
        digits /= 10;
        --fractionDigits;
    }
    return digits < kFloatLimit && fractionDigits <= kFractionDigits;
}

// One walk over the numeric fields of a line, its position kept in a local
// so that it stays in a register. The walk only ever steps past a digit, a
// comma, a point or a space; when the line's last byte is none of them,
// every step lands inside the line, and the walk is unbounded: it checks no
// bound. kTolerant takes what only the tolerant scan reads: empty fields,
// and spaces before a comma.
template <bool kBounded, bool kTolerant>
struct FieldWalk {
    const char* p;
    const char* const end;
    std::size_t skippedSpace = 0;  // FastScan::kSkippedSpace once a space was read past

    void SkippedSpace() { skippedSpace = FastScan::kSkippedSpace; }

    bool At(char c) const { return (!kBounded || p < end) && *p == c; }

    // Both exact scans skip spaces in front of a number.
    [[gnu::always_inline]] void SkipSpaces() {
        if (At(' ')) {
            p = PastSpaces<kBounded>(p, end);
            SkippedSpace();
        }
    }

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

    [[gnu::always_inline]] bool Comma() {
        if (!At(',')) {
            if constexpr (!kTolerant) return false;
            SkipSpaces();
            if (!At(',')) return false;
        }
        ++p;
        return true;
    }

    // One to nine digits and the comma after them. One or two digits, the
    // most common fields, take a shorter way.
    // Inline at every field, as a call costs as much as a short field.
    [[gnu::always_inline]] bool Int32(std::int32_t& out) {
        if (kBounded && p == end) return false;
        const unsigned first = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (first > 9) {
            const SpacedField field = SpacedInt32<kBounded, kTolerant>(p, end, out);
            if (field.next == nullptr) return false;
            p = field.next;
            skippedSpace |= field.skippedSpace;
            return true;
        }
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

    // Up to 18 digits, the long ones eight at a time, and the comma; gives
    // the digits as the line has them when they fit the item code's columns.
    // The common item code of thirteen takes two words.
    bool Int64(std::int64_t& out, std::string_view& digits) {
        if (kBounded && p == end) return false;
        std::uint64_t value = 0;
        if (static_cast<std::size_t>(end - p) > kItemCodeDigits && p[kItemCodeDigits] == ',' &&
            ReadDigitsBefore(p + kItemCodeDigits, kItemCodeDigits, value)) {
            out = static_cast<std::int64_t>(value);
            digits = std::string_view(p, kItemCodeDigits);
            p += kItemCodeDigits + 1;
            return true;
        }
        SkipSpaces();
        const char* const start = p;
        TakeEightDigitWords(p, end, value);
        Digits(value);
        const auto count = static_cast<std::size_t>(p - start);
        if (count > kInt64Digits || (count == 0 && !kTolerant) || !Comma()) return false;
        out = static_cast<std::int64_t>(value);
        digits = count <= kItemCodeDigits ? std::string_view(start, count) : std::string_view();
        return true;
    }

    // The same value as the exact scan's: the digits as an integer, without
    // the zeros that end a fraction below 10^7, divided by a power of ten of
    // at most 10 in double, rounded to float once. Both operands are exact
    // floats, so that is the correctly rounded value, as the exact scan's
    // longer way gives too.
    bool Float(float& out) {
        if (kBounded && p == end) return false;
        // A lone digit, as a zero field10 often is, takes a shorter way.
        const unsigned first = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (first <= 9 && (!kBounded || p + 1 < end) && p[1] == ',') {
            out = static_cast<float>(first);
            p += 2;
            return true;
        }
        SkipSpaces();
        std::uint64_t digits = 0;
        std::size_t count = Digits(digits);
        std::size_t fractionDigits = 0;
        const bool point = At('.');
        if (point) {
            ++p;
            if (kBounded && p == end) return false;
            fractionDigits = Digits(digits);
            count += fractionDigits;
        }
        // One test for the common decimal; zeros after a fraction, an empty
        // field and numbers too long to be sure of take the longer way.
        if (count - 1 >= kInt64Digits || digits >= kFloatLimit || fractionDigits > kFractionDigits)
            [[unlikely]] {
            if (!UnusualDecimal<kTolerant>(count, point, digits, fractionDigits)) return false;
        }
        if (!Comma()) return false;
        out = ShortDecimal(digits, fractionDigits);
        return true;
    }

    static float ShortDecimal(std::uint64_t digits, std::size_t fraction) {
        return static_cast<float>(static_cast<std::uint32_t>(digits) /
                                  kDoublePowersOfTen[fraction]);
    }
};

// A field that starts with no digit: spaces before its number, or, for the
// tolerant scan, no number at all, which reads 0. Out of line, as few fields
// take it.
template <bool kBounded, bool kTolerant>
[[gnu::noinline]] SpacedField SpacedInt32(const char* p, const char* end, std::int32_t& out) {
    FieldWalk<kBounded, kTolerant> walk{p, end};
    walk.SkipSpaces();
    std::uint64_t value = 0;
    const std::size_t count = walk.Digits(value);
    if (count > kInt32Digits || (count == 0 && !kTolerant) || !walk.Comma()) return {};
    out = static_cast<std::int32_t>(value);
    return {walk.p, walk.skippedSpace};
}

template <bool kBounded, bool kTolerant>
FastScan Walk(std::string_view line, PluFields& f) {
    const char* const end = line.data() + line.size();
    FieldWalk<kBounded, kTolerant> walk{line.data(), end};
    if (!walk.Int32(f.pluno) || !walk.Int64(f.itemCode, f.itemCodeDigits) ||
        !walk.Int32(f.field3) || !walk.Float(f.price) || !walk.Int32(f.field5) ||
        !walk.Int32(f.field6) || !walk.Int32(f.field7) || !walk.Int32(f.field8) ||
        !walk.Int32(f.field9) || !walk.Float(f.field10) || !walk.Int32(f.field11) ||
        !walk.Int32(f.field12) || !walk.Int32(f.field13))
        return FastScan();
    const char* const text = walk.p;
    const auto* comma =
        static_cast<const char*>(std::memchr(text, ',', static_cast<std::size_t>(end - text)));
    const std::string_view untrimmed(
        text, static_cast<std::size_t>((comma != nullptr ? comma : end) - text));
    // Most texts have nothing to trim, which two bytes tell.
    const bool trimmed =
        untrimmed.empty() || (!IsWhiteSpace(untrimmed.front()) && !IsWhiteSpace(untrimmed.back()));
    f.text = trimmed ? untrimmed : TrimWhiteSpace(untrimmed);
    return FastScan(static_cast<std::size_t>(text - line.data()) | walk.skippedSpace);
}

template <bool kTolerant>
FastScan Scan(std::string_view line, PluFields& fields) {
    if (line.empty()) return FastScan();
    const char last = line.back();
    const bool bounded = IsDecimalDigit(last) || last == ',' || last == '.' || last == ' ';
    return bounded ? Walk<true, kTolerant>(line, fields) : Walk<false, kTolerant>(line, fields);
}

}  // namespace

FastScan FastScanPluLine(std::string_view line, PluFields& fields) {
    return Scan<false>(line, fields);
}

FastScan FastScanPluLineTolerant(std::string_view line, PluFields& fields) {
    return Scan<true>(line, fields);
}

}  // namespace pluconv
