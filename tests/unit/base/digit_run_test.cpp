/*
 * Checks the digit helpers against slower, plainer references: character ranges and std::stoi for
 * single bytes, neighbours of powers of ten for digit counts, and a digit-by-digit sum for
 * ReadDigitsBefore. That function is given the end of the digits and their width, and is tried for
 * widths 1 to 16, first with digits alone and then with one wrong byte at each position.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "base/digits.h"
#include "base/fixed_width.h"

namespace pluconv {
namespace {

// Works from the left: "407" gives 4, 40, 407. It does no checking, and the 16 digits used at most
// fit easily in 64 bits.
std::uint64_t Sum(const std::string& digits) {
    std::uint64_t value = 0;
    for (const char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

TEST(DigitTests, TellEachByte) {
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<char>(c);  // above 0x7F, a negative char
        const bool decimal = c >= '0' && c <= '9';
        const bool hex = decimal || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        EXPECT_EQ(IsDecimalDigit(byte), decimal) << c;
        EXPECT_EQ(IsHexDigit(byte), hex) << c;
        EXPECT_EQ(HexDigitValue(byte) >= 0, hex) << c;
        // std::stoi throws on text without a digit, so it is asked only about hex digits.
        if (hex) {
            const std::string spelled(1, byte);
            EXPECT_EQ(HexDigitValue(byte), std::stoi(spelled, nullptr, 16)) << c;
        }
    }
}

TEST(DigitCount, CountsOnBothSidesOfEveryPowerOfTen) {
    EXPECT_EQ(DigitCount(std::uint64_t{0}), 1u);
    EXPECT_EQ(DigitCount(std::uint32_t{0}), 1u);
    // The index doubles as the expected count: for n = 3, 999 has 3 digits and 1000 has 4.
    for (std::size_t n = 1; n < std::size(kPowersOfTen); ++n) {
        EXPECT_EQ(kPowersOfTen[n], kPowersOfTen[n - 1] * 10);
        EXPECT_EQ(DigitCount(kPowersOfTen[n] - 1), n) << n;
        EXPECT_EQ(DigitCount(kPowersOfTen[n]), n + 1) << n;
    }
    EXPECT_EQ(DigitCount(~std::uint64_t{0}), 20u);
    EXPECT_EQ(DigitCount(~std::uint32_t{0}), 10u);
}

// Digits behind eight bytes that are no digits, which a word ending at the
// digits reads too and must leave out.
TEST(ReadDigitsBefore, ReadsTheDigitsOfEveryWidthAndNothingBeforeThem) {
    if constexpr (std::endian::native != std::endian::little) GTEST_SKIP() << "little-endian only";
    std::mt19937 random(7);
    for (std::size_t width = 1; width <= 16; ++width) {
        for (int round = 0; round < 200; ++round) {
            std::string digits;
            for (std::size_t i = 0; i < width; ++i)
                digits += static_cast<char>('0' + random() % 10);
            // The seven characters and the comma make the eight bytes in front, so even at width 1
            // a word ending at the last digit stays inside the string.
            const std::string line = "x,-.; A" + std::string(1, ',') + digits;
            std::uint64_t value = 0;
            ASSERT_TRUE(ReadDigitsBefore(line.data() + line.size(), width, value)) << digits;
            EXPECT_EQ(value, Sum(digits)) << digits;
        }
    }
}

TEST(ReadDigitsBefore, RefusesAByteThatIsNoDigitAnywhereInTheDigits) {
    if constexpr (std::endian::native != std::endian::little) GTEST_SKIP() << "little-endian only";
    for (std::size_t width = 1; width <= 16; ++width) {
        for (std::size_t at = 0; at < width; ++at) {
            // '/' and ':' are the ASCII neighbours of '0' and '9', and \xB0 is '0' with its top
            // bit set, which a check of the low bits alone would accept.
            for (const char bad : {' ', '/', ':', '-', 'a', '\xB0'}) {
                std::string digits(width, '9');
                digits[at] = bad;
                // Digits stand in front this time, so a refusal can come only from the bad byte.
                const std::string line = "12345678" + digits;
                std::uint64_t value = 0;
                EXPECT_FALSE(ReadDigitsBefore(line.data() + line.size(), width, value))
                    << digits << " of " << width;
            }
        }
    }
}

}  // namespace
}  // namespace pluconv
