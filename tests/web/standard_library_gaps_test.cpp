// The functions that the WebAssembly build's standard library lacks,
// against this standard library's own.
#include "standard_library_gaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace pluconv::compat {
namespace {

// The reference text: std::to_chars without a precision gives the fewest digits that read back as
// the same float. It writes no terminating null, so the string is cut at the returned pointer.
std::string StandardShortest(float value) {
    char text[64];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// The same through ShortestFloatChars; the expectation on `ec` does not stop the test, so a string
// is returned even after a failure.
std::string Shortest(float value) {
    char text[64];
    const std::to_chars_result result = ShortestFloatChars(text, text + sizeof text, value);
    EXPECT_EQ(result.ec, std::errc{});
    return {text, result.ptr};
}

// Powers of two and their neighbours, where the gap below a float is half
// the gap above; whole numbers past 2^24; the values of prices; and a
// random sample of all floats.
std::vector<float> Floats() {
    std::vector<float> floats = {
        0.0f,   -0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
        2.675f, 1e10f};
    // From the smallest denormal, 2^-149, to the largest power a float holds, 2^127. The two
    // nextafter calls give the float just below and just above the power; at e = -149 the lower
    // one is 0.
    for (int e = -149; e <= 127; ++e) {
        const float power = std::ldexp(1.0f, e);
        floats.insert(floats.end(), {power, -power, std::nextafter(power, 0.0f),
                                     std::nextafter(power, std::numeric_limits<float>::max())});
    }
    // Past 2^24 floats are 2 apart, so an odd sum is rounded first: n = 7 gives 16777223, which
    // becomes 16777224, and times 2^6 it is 1073742336.
    for (int n = 0; n < 1000; n += 7)
        floats.push_back(std::ldexp(static_cast<float>(16777216 + n), 6));
    for (int cents = 0; cents < 100000; cents += 13)
        floats.push_back(static_cast<float>(cents) / 100.0f);
    // The fixed seed gives the same sample in every run, so a mismatch can be reproduced.
    std::mt19937 random(12);
    // Random bits rather than random values, so that tiny and huge exponents come up as often as
    // ordinary ones. Infinities and NaNs are dropped; 300000 counts the floats gathered above too.
    while (floats.size() < 300000) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) floats.push_back(f);
    }
    return floats;
}

TEST(StandardLibraryGapsTest, ShortestFloatIsTheStandardOne) {
    int mismatches = 0;
    for (const float f : Floats()) {
        // The counter moves on only after a mismatch, and the limit of ten keeps a broken
        // conversion from printing hundreds of thousands of lines.
        if (Shortest(f) != StandardShortest(f) && ++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << f << ": " << Shortest(f) << " for "
                          << StandardShortest(f);
    }
    // Floats() holds finite values only, so the infinities are checked here.
    EXPECT_EQ(Shortest(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(Shortest(-std::numeric_limits<float>::infinity()), "-inf");
    // The shortest text, 1.5e-07, takes seven characters, so four cannot hold it.
    char small[4];
    EXPECT_EQ(ShortestFloatChars(small, small + sizeof small, 1.5e-7f).ec,
              std::errc::value_too_large);
}

TEST(StandardLibraryGapsTest, FixedFloatIsTheStandardOne) {
    // 2.675f is really about 2.67499995, so two decimals give 2.67: rounding must work on the
    // exact binary value, not on the decimal literal. 3.0e38f fills 39 digits before the point.
    for (const float f : {0.0f, 2.675f, -1.005f, 123456.78f, 3.0e38f}) {
        for (const int precision : {0, 2, 6}) {
            char mine[128];
            char standard[128];
            const auto a =
                FloatChars(mine, mine + sizeof mine, f, std::chars_format::fixed, precision);
            const auto b = std::to_chars(standard, standard + sizeof standard, f,
                                         std::chars_format::fixed, precision);
            EXPECT_EQ(std::string(mine, a.ptr), std::string(standard, b.ptr)) << f;
        }
    }
}

TEST(StandardLibraryGapsTest, FloatFromCharsIsTheStandardOne) {
    // Edges of the range and of the grammar. 3.4028235e38 still rounds to the largest float while
    // 3.40282357e38 overflows; 7e-46 lies just under half the smallest denormal. In "1e" and "5x"
    // parsing stops after the digit, and a leading plus or space is no number.
    std::vector<std::string> texts = {"1e39",
                                      "1e-46",
                                      "1e-40",
                                      "7e-46",
                                      "3.4028235e38",
                                      "3.40282357e38",
                                      "0",
                                      "0e5",
                                      "-.5",
                                      ".5",
                                      "12.",
                                      "1e",
                                      "1e+",
                                      "5x",
                                      "+1",
                                      " 1",
                                      "",
                                      "-",
                                      "1.5e-39",
                                      "123456789012345678901234567890e-20",
                                      "1e-50000",
                                      "1e50000"};
    for (const float f : Floats()) texts.push_back(StandardShortest(f));
    for (const std::string& text : texts) {
        // Both start from the same value, so a refused text that leaves its float untouched
        // compares equal below.
        float mine = 7;
        float standard = 7;
        const char* end = text.data() + text.size();
        const auto a = FloatFromChars(text.data(), end, mine);
        const auto b = std::from_chars(text.data(), end, standard);
        ASSERT_EQ(a.ec, b.ec) << '"' << text << '"';
        ASSERT_EQ(a.ptr, b.ptr) << '"' << text << '"';
        // Compared as bits because 0.0f == -0.0f would hide a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(mine), std::bit_cast<std::uint32_t>(standard))
            << '"' << text << '"';
    }
}

TEST(StandardLibraryGapsTest, EqualRangeIsTheStandardOne) {
    const std::vector<int> values = {5, 1, 1, 3, 7, 3, 3};
    // Seen through `value` the order is 1, 1, 3, 3, 3, 5, 7, so wanted = 3 gives positions 2 up to
    // 5.
    std::vector<std::size_t> byValue = {1, 2, 3, 5, 6, 0, 4};  // indexes, sorted by value
    const auto value = [&values](std::size_t i) { return values[i]; };
    // 0 and 8 lie outside the values and 2, 4 and 6 between them; their ranges are empty, and the
    // place of the empty range must agree too.
    for (int wanted = 0; wanted <= 8; ++wanted) {
        const auto mine = EqualRange(byValue, wanted, std::ranges::less{}, value);
        const auto standard = std::ranges::equal_range(byValue, wanted, {}, value);
        EXPECT_EQ(mine.begin(), standard.begin()) << wanted;
        EXPECT_EQ(mine.end(), standard.end()) << wanted;
    }
}

}  // namespace
}  // namespace pluconv::compat
