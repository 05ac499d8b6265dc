#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pluconv {

// 10 to the power of 0 to 19: every one that 64 bits hold.
inline constexpr std::uint64_t kPowersOfTen[] = {1,
                                                 10,
                                                 100,
                                                 1000,
                                                 10000,
                                                 100000,
                                                 1000000,
                                                 10000000,
                                                 100000000,
                                                 1000000000,
                                                 10000000000,
                                                 100000000000,
                                                 1000000000000,
                                                 10000000000000,
                                                 100000000000000,
                                                 1000000000000000,
                                                 10000000000000000,
                                                 100000000000000000,
                                                 1000000000000000000,
                                                 10000000000000000000U};

// Lower-case hexadecimal digits by value.
inline constexpr char kHexDigits[] = "0123456789abcdef";

// '0' to '9': a byte below '0' wraps to 246 or more as an unsigned char.
constexpr bool IsDecimalDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// The value of a hexadecimal digit of either case, or -1 for any other byte.
constexpr int HexDigitValue(char c) {
    if (IsDecimalDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool IsHexDigit(char c) {
    return HexDigitValue(c) >= 0;
}

// The value of the eight digits of a little-endian word, as bytes 0-9
// with the first digit in the lowest byte.
inline std::uint64_t EightDigitsValue(std::uint64_t digits) {
    digits = digits * 10 + (digits >> 8);
    return (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
}

// The high bit of each byte of `offset` (a word of bytes xor '0') that is
// no digit: adding 0x76 sets it in a byte of 10 or more, the OR keeps it in
// a byte that had it (0x80 and up). A carry out of such a byte can set bits
// only in the bytes after it, which callers never read past the first mark.
inline std::uint64_t NotDigitBytes(std::uint64_t offset) {
    return ((offset + 0x7676767676767676) | offset) & 0x8080808080808080;
}

// The value of the `width` digits (1 to 16) that end at `end`, read as
// one word ending there and, past eight, one starting `width` before it:
// the eight bytes before `end` must be readable. False when they are not
// all digits, or on a host that is not little-endian.
inline bool ReadDigitsBefore(const char* end, std::size_t width, std::uint64_t& value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t last;
        std::memcpy(&last, end - 8, sizeof last);
        // The bytes before the digits, or those the first word reads, as zeros.
        const std::size_t kept = width <= 8 ? width : width - 8;
        const std::uint64_t keep =
            kept == 8 ? ~std::uint64_t{0} : ~std::uint64_t{0} << (64 - 8 * kept);
        last = (last ^ 0x3030303030303030) & keep;
        if (width <= 8) {
            if (NotDigitBytes(last) != 0) return false;
            value = EightDigitsValue(last);
            return true;
        }
        std::uint64_t first;
        std::memcpy(&first, end - width, sizeof first);
        first ^= 0x3030303030303030;
        if ((NotDigitBytes(first) | NotDigitBytes(last)) != 0) return false;
        value = EightDigitsValue(first) * kPowersOfTen[width - 8] + EightDigitsValue(last);
        return true;
    }
    return false;
}

// Reads whole words of eight decimal digits at `p` into `value` (appended
// to what it holds; it wraps past 19 digits, so callers bound the count),
// while eight bytes can be read; stops at the first word that is not all
// digits, with its leading digits read. For long runs, such as item codes.
inline void TakeEightDigitWords(const char*& p, const char* end, std::uint64_t& value) {
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t notDigit = NotDigitBytes(word ^ 0x3030303030303030);
            const int count = notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
            if (count > 0) {
                const std::uint64_t digits = (word - 0x3030303030303030) << (8 * (8 - count));
                value = value * kPowersOfTen[count] + EightDigitsValue(digits);
                p += count;
            }
            if (count < 8) return;
        }
    }
}

}  // namespace pluconv
