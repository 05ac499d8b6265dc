#include "base/scan_format.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

#include "base/digits.h"
#include "base/white_space.h"

namespace pluconv {

ScanCursor::ScanCursor(std::string_view text, bool zeroFilled)
    : text_(text), zeroFilled_(zeroFilled), pendingZero_(zeroFilled) {
    SkipDroppedSpaces();
}

void ScanCursor::Advance() {
    if (pendingZero_) {
        pendingZero_ = false;
    } else if (pos_ < text_.size()) {
        pendingZero_ = zeroFilled_ && text_[pos_] == ',';
        ++pos_;
    }
    SkipDroppedSpaces();
}

void ScanCursor::SkipDroppedSpaces() {
    if (!zeroFilled_) return;
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
}

namespace {

void SkipWhiteSpace(ScanCursor& in) {
    while (in.Peek() != ScanCursor::kEnd && IsWhiteSpace(static_cast<char>(in.Peek())))
        in.Advance();
}

// Takes an optional sign; true for a minus.
bool TakeSign(ScanCursor& in) {
    const int c = in.Peek();
    if (c != '+' && c != '-') return false;
    in.Advance();
    return c == '-';
}

// Reads digits into a saturating magnitude; false when there is none.
bool TakeMagnitude(ScanCursor& in, std::uint64_t& magnitude) {
    if (!IsDecimalDigit(static_cast<char>(in.Peek()))) return false;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    magnitude = 0;
    for (int c = in.Peek(); IsDecimalDigit(static_cast<char>(c)); c = in.Peek()) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        magnitude = magnitude > (kMax - digit) / 10 ? kMax : magnitude * 10 + digit;
        in.Advance();
    }
    return true;
}

template <typename T>
T Saturate(bool negative, std::uint64_t magnitude) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (!negative)
        return magnitude > kMax ? std::numeric_limits<T>::max() : static_cast<T>(magnitude);
    if (magnitude > kMax) return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<T>(magnitude));
}

template <typename T>
bool ScanInteger(ScanCursor& in, T& out) {
    SkipWhiteSpace(in);
    const bool negative = TakeSign(in);
    std::uint64_t magnitude;
    if (!TakeMagnitude(in, magnitude)) return false;
    out = Saturate<T>(negative, magnitude);
    return true;
}

// Significant digits kept for rounding; more than any float needs to be
// rounded correctly. Later non-zero digits only mark the value as above.
constexpr int kKeptDigits = 200;
// Beyond these the value is infinite or zero: far outside the float range,
// and small enough that no sum of them overflows.
constexpr std::int64_t kWrittenExponentLimit = 1'000'000'000'000'000;
constexpr std::int64_t kExponentLimit = 100000;

struct Decimal {
    char digits[kKeptDigits + 1];
    int count = 0;              // significant digits kept, leading zeros dropped
    std::int64_t exponent = 0;  // the value is the digits as an integer times 10^exponent
    bool sawDigit = false;
    bool inexact = false;

    void Add(int c, bool fraction) {
        sawDigit = true;
        if (count == 0 && c == '0') {
            if (fraction) --exponent;
            return;
        }
        if (count < kKeptDigits) {
            digits[count++] = static_cast<char>(c);
            if (fraction) --exponent;
        } else {
            if (!fraction) ++exponent;
            inexact = inexact || c != '0';
        }
    }
};

void TakeDigits(ScanCursor& in, Decimal& d, bool fraction) {
    for (int c = in.Peek(); IsDecimalDigit(static_cast<char>(c)); c = in.Peek()) {
        d.Add(c, fraction);
        in.Advance();
    }
}

// An exponent counts only where a digit follows the "e" (after an optional
// sign); otherwise the number ends before the "e".
std::int64_t TakeExponent(ScanCursor& in) {
    if (in.Peek() != 'e' && in.Peek() != 'E') return 0;
    ScanCursor ahead = in;
    ahead.Advance();
    const bool negative = TakeSign(ahead);
    std::uint64_t magnitude;
    if (!TakeMagnitude(ahead, magnitude)) return 0;
    in = ahead;
    const auto limit = static_cast<std::uint64_t>(kWrittenExponentLimit);
    const auto value = static_cast<std::int64_t>(magnitude > limit ? limit : magnitude);
    return negative ? -value : value;
}

float Magnitude(Decimal& d, std::int64_t exponent) {
    exponent += d.exponent;
    // Up to 10^10 a power of ten is an exact float: 5^10 fits its 24 bits.
    if (!d.inexact && d.count <= 7 && exponent >= -10 && exponent <= 10) {
        // Both operands are exact floats, so one double operation rounded to
        // float gives the correctly rounded value.
        std::uint32_t digits = 0;
        for (int i = 0; i < d.count; ++i)
            digits = digits * 10 + static_cast<std::uint32_t>(d.digits[i] - '0');
        const auto power = static_cast<double>(kPowersOfTen[exponent < 0 ? -exponent : exponent]);
        return static_cast<float>(exponent < 0 ? digits / power : digits * power);
    }
    if (d.inexact) d.digits[d.count++] = '1', --exponent;
    exponent = std::clamp(exponent, -kExponentLimit, kExponentLimit);
    char text[kKeptDigits + 24];
    std::copy_n(d.digits, d.count, text);
    char* end = text + d.count;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;
    float value = 0;
    if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here; strtof gives inf or 0.
        value = d.count + exponent > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    return value;
}

float ToFloat(Decimal& d, std::int64_t exponent, bool negative) {
    const float magnitude = d.count == 0 ? 0.0f : Magnitude(d, exponent);
    return negative ? -magnitude : magnitude;
}

bool ScanFloat(ScanCursor& in, float& out) {
    SkipWhiteSpace(in);
    const bool negative = TakeSign(in);
    Decimal d;
    TakeDigits(in, d, false);
    if (in.Peek() == '.') {
        in.Advance();
        TakeDigits(in, d, true);
    }
    if (!d.sawDigit) return false;
    const std::int64_t exponent = TakeExponent(in);
    out = ToFloat(d, exponent, negative);
    return true;
}

template <typename T>
bool StoreInto(const ScanSlot& slot, ScanCursor& in, bool (*scan)(ScanCursor&, T&)) {
    T* const* target = std::get_if<T*>(&slot);
    return target != nullptr && scan(in, **target);
}

bool ScanConversion(std::string_view& format, ScanCursor& in, const ScanSlot& slot) {
    if (format.starts_with("d")) {
        format.remove_prefix(1);
        return StoreInto<std::int32_t>(slot, in, ScanInteger<std::int32_t>);
    }
    if (format.starts_with("I64d")) {
        format.remove_prefix(4);
        return StoreInto<std::int64_t>(slot, in, ScanInteger<std::int64_t>);
    }
    if (format.starts_with("f")) {
        format.remove_prefix(1);
        return StoreInto<float>(slot, in, ScanFloat);
    }
    return false;
}

}  // namespace

int MatchFormat(std::string_view format, ScanCursor& in, std::span<const ScanSlot> slots) {
    int stored = 0;
    while (!format.empty()) {
        const char f = format.front();
        format.remove_prefix(1);
        if (f == '%') {
            if (static_cast<std::size_t>(stored) == slots.size()) return stored;
            if (!ScanConversion(format, in, slots[static_cast<std::size_t>(stored)])) return stored;
            ++stored;
        } else if (IsWhiteSpace(f)) {
            SkipWhiteSpace(in);
        } else {
            if (in.Peek() != static_cast<unsigned char>(f)) return stored;
            in.Advance();
        }
    }
    return stored;
}

std::int32_t LeadingInteger(std::string_view text) {
    ScanCursor in = ScanCursor::Plain(text);
    std::int32_t value = 0;
    return ScanInteger(in, value) ? value : 0;
}

}  // namespace pluconv
