#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace pluconv {

// The characters a format scan reads. Plain reads a text as it stands.
// ZeroFilled reads it as though it were written with a "0" in front and a
// "0" after every comma, with its spaces dropped, without building that copy.
class ScanCursor {
public:
    static constexpr int kEnd = -1;

    static ScanCursor Plain(std::string_view text) { return ScanCursor(text, false); }
    static ScanCursor ZeroFilled(std::string_view text) { return ScanCursor(text, true); }

    int Peek() const {
        if (pendingZero_) return '0';
        return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEnd;
    }
    void Advance();
    // Offset in the text of the next character read.
    std::size_t Position() const { return pos_; }

private:
    ScanCursor(std::string_view text, bool zeroFilled);
    void SkipDroppedSpaces();

    std::string_view text_;
    std::size_t pos_ = 0;
    bool zeroFilled_;
    bool pendingZero_;
};

using ScanSlot = std::variant<std::int32_t*, std::int64_t*, float*>;

// Matches a scanf-style format against the cursor and stores conversion i
// into slots[i]. Knows "%d" (32-bit), "%I64d" (64-bit) and "%f" (single
// precision, plain decimal only: no hexadecimal, infinity or NaN forms);
// white space in the format matches any run of white space, none included;
// any other character matches itself. Stops at the first mismatch, leaving
// the remaining slots as they were, and returns how many were stored.
// Integers beyond their type saturate at its limits; a decimal beyond the
// float range is infinite.
int MatchFormat(std::string_view format, ScanCursor& in, std::span<const ScanSlot> slots);

// The leading decimal integer of a text, as atoi reads it (white space
// skipped, optional sign, 0 without digits), saturated to 32 bits.
std::int32_t LeadingInteger(std::string_view text);

}  // namespace pluconv
