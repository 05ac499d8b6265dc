/*
 * Checks the writers that fill fixed-width fields, and the rounding between floats and scaled
 * integers. PutText and PutNumber are first pinned to literal results; the dynamic-width PutNumber
 * then serves as the reference for the versions whose width is a template argument. RoundScaled
 * and UnroundScaled are tested as a pair, the second looking for a float that the first would turn
 * into the stored number.
 */
#include "base/fixed_width.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "article/scaled_decimal.h"

namespace pluconv {
namespace {

// The '#' filling is a character none of the expected results contain, so a byte the writer leaves
// untouched shows up in the comparison.
std::string Field(std::size_t width, auto put) {
    std::string field(width, '#');
    put(std::span<char>(field));
    return field;
}

TEST(PutText, FillsWithSpacesAndCutsToWidth) {
    auto text = [](std::size_t width, std::string_view t) {
        return Field(width, [&](std::span<char> f) { PutText(f, t); });
    };
    EXPECT_EQ(text(6, "abc"), "abc   ");
    EXPECT_EQ(text(3, "abcdef"), "abc");
    EXPECT_EQ(text(4, ""), "    ");
    EXPECT_EQ(text(3, "\xcf\xe5\xf0\xf1"), "\xcf\xe5\xf0");  // bytes, not characters
}

// The number is padded to the width with its sign counted in, and if too long keeps its front: -5
// in 6 gives "-00005", -12345 in 4 gives "-123". The smallest 64-bit value is included because its
// magnitude does not fit the signed type.
TEST(PutNumber, ZeroPadsAndKeepsTheLeadingCharacters) {
    auto number = [](std::size_t width, std::int64_t v) {
        return Field(width, [&](std::span<char> f) { PutNumber(f, v); });
    };
    EXPECT_EQ(number(13, 42), "0000000000042");
    EXPECT_EQ(number(6, 1234567), "123456");
    EXPECT_EQ(number(6, -5), "-00005");
    EXPECT_EQ(number(4, -12345), "-123");
    EXPECT_EQ(number(13, std::numeric_limits<std::int64_t>::max()), "9223372036854");
    EXPECT_EQ(number(13, std::numeric_limits<std::int64_t>::min()), "-922337203685");
    EXPECT_EQ(number(1, 0), "0");
}

// The writers for a width known at compile time against the one for any
// width, over zeros and over anything else.
template <std::size_t kWidth>
void ExpectSameAsAnyWidth(std::int64_t value) {
    std::string expected(kWidth, '#');
    // The span's type picks the overload: a dynamic extent here, a fixed one below.
    PutNumber(std::span<char>(expected), value);
    std::string filled(kWidth, '#');
    PutNumber(std::span<char, kWidth>(filled.data(), kWidth), value);
    ASSERT_EQ(filled, expected) << value << " in " << kWidth;
    // PutNumberOverZeros is handed a field already full of '0', which is its precondition; over
    // '#' the padding could be left wrong.
    std::string overZeros(kWidth, '0');
    PutNumberOverZeros(std::span<char, kWidth>(overZeros.data(), kWidth), value);
    ASSERT_EQ(overZeros, expected) << value << " over " << kWidth << " zeros";
}

// The indices 0 to 12 become widths 1 to 13, each checked for the same value.
template <std::size_t... kWidths>
void ExpectSameAsAnyWidthIn(std::index_sequence<kWidths...>, std::int64_t value) {
    (ExpectSameAsAnyWidth<kWidths + 1>(value), ...);
}

TEST(PutNumber, OfAKnownWidthWritesWhatAnyWidthWrites) {
    const auto check = [](std::int64_t value) {
        ExpectSameAsAnyWidthIn(std::make_index_sequence<13>{}, value);
    };
    for (std::int64_t value = 0; value < 100'000; ++value) check(value);
    // A step of 99,991 rather than a round 100,000 keeps the low digits changing from one sample
    // to the next.
    for (std::int64_t value = 100'000; value < 1'000'000'000; value += 99'991) check(value);
    for (const std::int64_t value :
         {std::int64_t{99'999'999}, std::int64_t{100'000'000}, std::int64_t{-1}, std::int64_t{-99},
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()})
        check(value);
}

// Here the width is a minimum, unlike in PutNumber: 1234567 in 6 keeps all seven digits.
TEST(FormatZeroPadded, IsPrintedInFull) {
    EXPECT_EQ(FormatZeroPadded(25, 6).View(), "000025");
    EXPECT_EQ(FormatZeroPadded(1234567, 6).View(), "1234567");
    EXPECT_EQ(FormatZeroPadded(-25, 6).View(), "-00025");
}

TEST(PutHex4, WritesLowerCaseHex) {
    auto hex = [](std::uint16_t v) { return Field(4, [&](std::span<char> f) { PutHex4(f, v); }); };
    EXPECT_EQ(hex(0x21), "0021");
    EXPECT_EQ(hex(0x23), "0023");
    EXPECT_EQ(hex(0xabcd), "abcd");
}

// 2.675f is really a little under 2.675, so the double product is about 267.499995, and adding a
// half and truncating gives 267; a float product would round to 267.5 and give 268. Truncation
// goes towards zero, so -1.25f gives -125 + 0.5 = -124.5 and then -124. Results out of range
// saturate.
TEST(RoundScaled, TruncatesAfterAddingAHalfInDoublePrecision) {
    struct Case {
        float value;
        int scale;
        std::int32_t stored;
    } const cases[] = {
        {1.15f, 100, 115},
        {9.99f, 100, 999},
        {19.95f, 100, 1995},
        {2.675f, 100, 267},
        {1.005f, 100, 100},
        {2.5f, 1, 3},
        {2.4f, 1, 2},
        {-1.25f, 100, -124},
        {0.0f, 100, 0},
        {3e9f, 1, std::numeric_limits<std::int32_t>::max()},
        {-3e9f, 1, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<float>::infinity(), 100, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundScaled(c.value, c.scale), c.stored) << c.value;
}

// Several floats can round to one stored number: both 2.67f and 2.675f give 267, and the expected
// answer is the one nearest 267 / 100. For 2000000001 at scale 100 the floats near 20000000.01 are
// 2 apart, so their products miss it and the result is empty.
TEST(UnroundScaled, PrefersTheNearestFloatAndElseTheLeastThatGivesTheValue) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t stored;
        int scale;
        std::optional<float> value;
    } const cases[] = {
        {999, 100, 9.99f},
        {267, 100, 2.67f},
        {0, 100, 0.0f},
        {16777216, 1, 16777216.0f},
        // Past 2^24 the floats are 2 apart: odd values are out of reach.
        {16777218, 1, 16777218.0f},
        {16777217, 1, std::nullopt},
        {2000000001, 100, std::nullopt},
        // 21474836.47 is no float; the next one up saturates.
        {kMax, 100, 21474838.0f},
        {-1, 100, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(UnroundScaled(c.stored, c.scale), c.value) << c.stored;
}

}  // namespace
}  // namespace pluconv
