#include "base/scan_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace pluconv {
namespace {

// What one conversion of a plain scan reads, and where the scan stops.
struct FloatCase {
    const char* input;
    float value;
    std::size_t stopsAt;  // offset of the first character not taken
};

class FloatScan : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatScan, ReadsPlainDecimalsOnly) {
    const FloatCase& c = GetParam();
    ScanCursor in = ScanCursor::Plain(c.input);
    float value = -12345.0f;
    const ScanSlot slot = &value;
    ASSERT_EQ(MatchFormat("%f", in, {&slot, 1}), 1);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
    EXPECT_EQ(in.Position(), c.stopsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatScan,
    ::testing::Values(
        FloatCase{"1.25", 1.25f, 4}, FloatCase{"  \t\n\v\f\r7", 7.0f, 8},
        FloatCase{"+3.5", 3.5f, 4}, FloatCase{"-0", -0.0f, 2}, FloatCase{"5.", 5.0f, 2},
        FloatCase{".5", 0.5f, 2}, FloatCase{"1e3", 1000.0f, 3}, FloatCase{"1E-2", 0.01f, 4},
        FloatCase{"2e+1x", 20.0f, 4},
        // An "e" counts only with a digit after it.
        FloatCase{"1e", 1.0f, 1}, FloatCase{"1e+", 1.0f, 1}, FloatCase{"1ex", 1.0f, 1},
        // No hexadecimal, infinity or NaN forms: the leading part only.
        FloatCase{"0x1p3", 0.0f, 1}, FloatCase{"1.5.5", 1.5f, 3},
        // Beyond the float range.
        FloatCase{"1e39", std::numeric_limits<float>::infinity(), 4},
        FloatCase{"-4e38", -std::numeric_limits<float>::infinity(), 5},
        FloatCase{"1e999999999999", std::numeric_limits<float>::infinity(), 14},
        FloatCase{"1e-50", 0.0f, 5}, FloatCase{"-1e-50", -0.0f, 6}, FloatCase{"2.675", 2.675f, 5}));

TEST(FloatScan, RejectsWhatHoldsNoDigit) {
    for (const char* input : {"", " ", ".", "-", "+.", "e5", "inf", "nan", "INFINITY", ",1"}) {
        ScanCursor in = ScanCursor::Plain(input);
        float value = 42.0f;
        const ScanSlot slot = &value;
        EXPECT_EQ(MatchFormat("%f", in, {&slot, 1}), 0) << input;
        EXPECT_EQ(value, 42.0f) << input;
    }
}

// The value must be the one strtof gives, including for long inputs whose
// rounding depends on digits far to the right.
TEST(FloatScan, RoundsAsStrtof) {
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<int> digitCount(1, 60);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-60, 45);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int intDigits = digitCount(random) % 25;
        for (int d = 0; d < intDigits; ++d) text += static_cast<char>('0' + digit(random));
        text += '.';
        const int fracDigits = digitCount(random);
        for (int d = 0; d < fracDigits; ++d) text += static_cast<char>('0' + digit(random));
        if (intDigits == 0 && fracDigits == 0) text += '0';
        if (i % 3 == 0) text += "e" + std::to_string(exponent(random));
        ScanCursor in = ScanCursor::Plain(text);
        float value = 0;
        const ScanSlot slot = &value;
        ASSERT_EQ(MatchFormat("%f", in, {&slot, 1}), 1) << text;
        ASSERT_EQ(value, std::strtof(text.c_str(), nullptr)) << text;
    }
}

TEST(FloatScan, RoundsHalfwayCasesWithManyDigits) {
    // 1 + 2^-24 lies exactly between two floats: ties go to even (1.0),
    // and any later non-zero digit tips it up.
    const std::string halfway = "1.000000059604644775390625";
    for (const std::string& text :
         {halfway, halfway + "0000000000", halfway + std::string(300, '0') + "1",
          // The tip stays however many zeros follow it.
          halfway + std::string(300, '0') + "1" + std::string(300, '0'),
          std::string(250, '0') + "3.4028234663852886e38",
          "0." + std::string(300, '0') + "1e301"}) {
        ScanCursor in = ScanCursor::Plain(text);
        float value = 0;
        const ScanSlot slot = &value;
        ASSERT_EQ(MatchFormat("%f", in, {&slot, 1}), 1);
        EXPECT_EQ(value, std::strtof(text.c_str(), nullptr)) << text.substr(0, 40);
    }
    // An exponent far outside the float range that the digits bring back;
    // MinGW's strtof reads 0 for it.
    const std::string far = "0." + std::string(200000, '0') + "25e200001";
    ScanCursor in = ScanCursor::Plain(far);
    float value = 0;
    const ScanSlot slot = &value;
    ASSERT_EQ(MatchFormat("%f", in, {&slot, 1}), 1);
    EXPECT_EQ(value, 2.5f);
}

// Digits far from the point, which an exponent as far the other way brings
// back: the kept digits' exponent and the written one go far beyond the
// float range before they meet, as far as the longest line allows.
TEST(FloatScan, KeepsExponentsFarBeyondTheFloatRange) {
    const std::size_t longest = 1024 * 1024;
    // Expected values written out: some C runtimes' strtof read 0 for these.
    const struct {
        std::string text;
        float value;
    } cases[] = {
        // 200 significant digits: the smallest subnormal and near the largest float.
        {"71" + std::string(198, '0') + "e-245", std::numeric_limits<float>::denorm_min()},
        {"1" + std::string(199, '0') + "e-161", 1e38f},
        {"0." + std::string(longest, '0') + "25e" + std::to_string(longest + 1), 2.5f},
        {"25" + std::string(longest, '0') + "e-" + std::to_string(longest + 1), 2.5f},
    };
    for (const auto& c : cases) {
        ScanCursor in = ScanCursor::Plain(c.text);
        float value = 0;
        const ScanSlot slot = &value;
        ASSERT_EQ(MatchFormat("%f", in, {&slot, 1}), 1);
        EXPECT_EQ(value, c.value) << c.text.substr(0, 40);
    }
}

struct IntegerCase {
    const char* input;
    std::int64_t as32;
    std::int64_t as64;
};

class IntegerScan : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerScan, SaturatesAtTheLimitsOfItsType) {
    const IntegerCase& c = GetParam();
    std::int32_t v32 = 0;
    std::int64_t v64 = 0;
    const ScanSlot slots[] = {&v32, &v64};
    const std::string twice = std::string(c.input) + " " + c.input;
    ScanCursor in = ScanCursor::Plain(twice);
    ASSERT_EQ(MatchFormat("%d %I64d", in, slots), 2);
    EXPECT_EQ(v32, c.as32);
    EXPECT_EQ(v64, c.as64);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerScan,
    ::testing::Values(IntegerCase{"0", 0, 0}, IntegerCase{"-17", -17, -17},
                      IntegerCase{"+17", 17, 17}, IntegerCase{"0042", 42, 42},
                      IntegerCase{"2147483647", INT32_MAX, INT32_MAX},
                      IntegerCase{"2147483648", INT32_MAX, 2147483648LL},
                      IntegerCase{"-2147483647", -2147483647, -2147483647},
                      IntegerCase{"-2147483648", INT32_MIN, INT32_MIN},
                      IntegerCase{"-2147483649", INT32_MIN, -2147483649LL},
                      IntegerCase{"9223372036854775808", INT32_MAX, INT64_MAX},
                      IntegerCase{"-9223372036854775807", INT32_MIN, -INT64_MAX},
                      IntegerCase{"-9223372036854775808", INT32_MIN, INT64_MIN},
                      IntegerCase{"99999999999999999999999999", INT32_MAX, INT64_MAX}));

TEST(MatchFormat, StopsAtTheFirstMismatchAndKeepsLaterSlots) {
    std::int32_t a = -1, b = -1, c = -1;
    const ScanSlot slots[] = {&a, &b, &c};
    struct Case {
        const char* format;
        const char* input;
        int stored;
        std::int32_t a, b, c;
    };
    const Case cases[] = {
        {"%d,%d,%d", "1,2,3", 3, 1, 2, 3},
        {"%d,%d,%d", "1 ,2,3", 1, 1, -1, -1},    // a literal comma does not skip spaces
        {"%d,%d,%d", "1, 2,3", 3, 1, 2, 3},      // but a number does
        {"%d ,%d,%d", "1 \t ,2,3", 3, 1, 2, 3},  // white space in the format: any run
        {"%d ,%d,%d", "1,2,3", 3, 1, 2, 3},      // ... including none
        {"%d,%d,%d", "1,,3", 1, 1, -1, -1},
        {"%d,%d,%d", "1,x,3", 1, 1, -1, -1},
        {"%d,%d,%d", "1,2", 2, 1, 2, -1},
        {"%d,%d,%d", "", 0, -1, -1, -1},
        {"%d,%d,%d", "12.5,2,3", 1, 12, -1, -1},
    };
    for (const Case& k : cases) {
        a = b = c = -1;
        ScanCursor in = ScanCursor::Plain(k.input);
        EXPECT_EQ(MatchFormat(k.format, in, slots), k.stored) << k.format << " on " << k.input;
        EXPECT_EQ(a, k.a) << k.input;
        EXPECT_EQ(b, k.b) << k.input;
        EXPECT_EQ(c, k.c) << k.input;
    }
}

TEST(ScanCursor, ZeroFilledReadsAZeroInFrontAndAfterEachCommaWithoutSpaces) {
    ScanCursor in = ScanCursor::ZeroFilled(" 1 2,,-3\t,");
    std::string seen;
    for (int c = in.Peek(); c != ScanCursor::kEnd; c = in.Peek()) {
        seen += static_cast<char>(c);
        in.Advance();
    }
    EXPECT_EQ(seen, "012,0,0-3\t,0");
}

TEST(LeadingInteger, ReadsAsAtoiDoes) {
    struct Case {
        const char* text;
        std::int32_t value;
    } const cases[] = {{"17", 17},    {"  -5x", -5}, {"A", 0},   {"", 0},
                       {"A ", 0},     {"+9", 9},     {"1 2", 1}, {"99999999999", INT32_MAX},
                       {"\t\r\n8", 8}};
    for (const Case& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace pluconv
