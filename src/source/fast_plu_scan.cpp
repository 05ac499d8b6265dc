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

// One walk over the numeric fields of a line. When the line's last byte is
// no digit, every run of digits stops inside the line, so only the start of
// each field needs a bound check: the walk is then unbounded.
template <bool kBounded>
class FieldWalk {
public:
    FieldWalk(const char* begin, const char* end) : p_(begin), end_(end) {}

    const char* Position() const { return p_; }

    // Digits and the comma after them; false when there are none, too many,
    // or something else follows.
    template <typename T, std::size_t kMaxDigits>
    bool Integer(T& out) {
        if (p_ == end_) return false;
        std::uint64_t value = 0;
        const std::size_t count = kMaxDigits > kInt32Digits ? LongDigits(value) : Digits(value);
        if (count == 0 || count > kMaxDigits || !Comma()) return false;
        out = static_cast<T>(value);
        return true;
    }

    // The same value as the exact scan's short-decimal path: the digits as
    // an integer (at most seven significant ones, so below 10^7), divided by
    // a power of ten in double, rounded to float once.
    bool Float(float& out) {
        if (p_ == end_) return false;
        std::uint64_t digits = 0;
        std::size_t count = Digits(digits);
        std::size_t fraction = 0;
        if ((!kBounded || p_ < end_) && *p_ == '.') {
            if (++p_ == end_) return false;
            fraction = Digits(digits);
            count += fraction;
        }
        if (count == 0 || count > kInt64Digits || fraction > kFractionDigits ||
            digits >= kFloatLimit || !Comma())
            return false;
        out = static_cast<float>(static_cast<std::uint32_t>(digits) / kPowersOfTen[fraction]);
        return true;
    }

private:
    std::size_t Digits(std::uint64_t& value) {
        // Locals, so that the loop keeps them in registers: the bytes read
        // could otherwise alias them.
        const char* at = p_;
        std::uint64_t v = value;
        for (; !kBounded || at < end_; ++at) {
            const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
            if (digit > 9) break;
            v = v * 10 + digit;
        }
        const auto count = static_cast<std::size_t>(at - p_);
        p_ = at;
        value = v;
        return count;
    }

    std::size_t LongDigits(std::uint64_t& value) {
        const char* const start = p_;
        TakeEightDigitWords(p_, end_, value);
        return static_cast<std::size_t>(p_ - start) + Digits(value);
    }

    bool Comma() {
        if ((kBounded && p_ == end_) || *p_ != ',') return false;
        ++p_;
        return true;
    }

    const char* p_;
    const char* const end_;
};

template <bool kBounded>
bool Walk(std::string_view line, PluFields& f) {
    const char* const end = line.data() + line.size();
    FieldWalk<kBounded> walk(line.data(), end);
    if (!walk.template Integer<std::int32_t, kInt32Digits>(f.pluno)) return false;
    const char* const itemCode = walk.Position();
    if (!walk.template Integer<std::int64_t, kInt64Digits>(f.itemCode)) return false;
    const auto itemCodeSize = static_cast<std::size_t>(walk.Position() - 1 - itemCode);
    if (itemCodeSize <= kItemCodeDigits) f.itemCodeDigits = {itemCode, itemCodeSize};
    const auto int32 = [&walk](std::int32_t& out) {
        return walk.template Integer<std::int32_t, kInt32Digits>(out);
    };
    if (!int32(f.field3) || !walk.Float(f.price) || !int32(f.field5) || !int32(f.field6) ||
        !int32(f.field7) || !int32(f.field8) || !int32(f.field9) || !walk.Float(f.field10) ||
        !int32(f.field11) || !int32(f.field12) || !int32(f.field13))
        return false;
    const char* const text = walk.Position();
    const auto* comma =
        static_cast<const char*>(std::memchr(text, ',', static_cast<std::size_t>(end - text)));
    f.text =
        TrimWhiteSpace({text, static_cast<std::size_t>((comma != nullptr ? comma : end) - text)});
    return true;
}

}  // namespace

bool FastScanPluLine(std::string_view line, PluFields& fields) {
    if (line.empty()) return false;
    return IsDecimalDigit(line.back()) ? Walk<true>(line, fields) : Walk<false>(line, fields);
}

}  // namespace pluconv
