#include "base/printf_columns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace pluconv {
namespace {

// Room for any column, and more, so that a writer running past its room shows.
constexpr std::size_t kRoom = kFixedRoom + 64;

template <typename Put>
std::string Written(Put put) {
    char out[kRoom];
    return {out, put(out)};
}

// The C runtime's own printing, the reference every writer must match.
template <typename... Values>
std::string Printf(const char* format, Values... values) {
    char out[kRoom];
    const int size = std::snprintf(out, sizeof out, format, values...);
    return {out, static_cast<std::size_t>(size)};
}

// Rounded to float for certain: x87 code may otherwise keep the double.
float ToFloat(double value) {
    volatile float stored = static_cast<float>(value);
    return stored;
}

// Whether `n` is within a few thousand of a place where a writer changes its
// way: a power of ten, where a digit is added, or the limit of its fast path.
bool NearAnEdge(std::int64_t n, std::int64_t limit) {
    constexpr std::int64_t kWindow = 1 << 12;
    if (n < limit + kWindow && n > limit - kWindow) return true;
    for (std::int64_t power = 10; power < limit * 4; power *= 10)
        if (n < power + kWindow && n > power - kWindow) return true;
    return false;
}

// Every value below 2^18 and every value near an edge, a stride elsewhere,
// a quarter past the fast path's limit. PLUCONV_FULL_SWEEP=1 asks for every
// value, which takes minutes.
template <typename Check>
void Sweep(std::int64_t limit, Check check) {
    const bool full = std::getenv("PLUCONV_FULL_SWEEP") != nullptr;
    const std::int64_t last = limit + limit / 4;
    for (std::int64_t n = 0; n <= last;) {
        check(static_cast<std::int32_t>(n));
        n += full || n < (1 << 18) || NearAnEdge(n, limit) ? 1 : 17;
    }
}

TEST(PutHundredths, PrintsWhatPrintfPrintsForTheFloat) {
    const auto check = [](std::int32_t n) {
        const float value = ToFloat(n / 100.0);
        ASSERT_EQ(Written([n](char* at) { return PutHundredths(at, n, 7); }),
                  Printf("%7.2f", static_cast<double>(value)))
            << n;
    };
    Sweep(1 << 22, check);
    for (const std::int32_t n : {-1, -99, -100, -123456, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()})
        check(n);
}

TEST(PutWholeFixed, PrintsWhatPrintfPrintsForTheFloat) {
    for (const int precision : {0, 3}) {
        const auto check = [precision](std::int32_t n) {
            const float value = ToFloat(n);
            ASSERT_EQ(Written([&](char* at) { return PutWholeFixed(at, n, 8, precision); }),
                      Printf("%8.*f", precision, static_cast<double>(value)))
                << n << " with " << precision << " decimals";
        };
        Sweep(1 << 24, check);
        for (const std::int32_t n : {-1, -16777216, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()})
            check(n);
    }
}

TEST(PutInteger, PrintsWhatPrintfPrints) {
    constexpr std::int64_t kValues[] = {0,
                                        7,
                                        42,
                                        999999,
                                        1000000000,
                                        0xFFFFFFFF,
                                        0x100000000,
                                        -1,
                                        -123456,
                                        std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t value : kValues) {
        for (const std::size_t width : {0, 1, 2, 3, 6, 8, 9, 13, 25}) {
            EXPECT_EQ(Written([=](char* at) { return PutInteger(at, value, width); }),
                      Printf("%*lld", static_cast<int>(width), static_cast<long long>(value)))
                << value << " in " << width;
        }
    }
}

TEST(PutRightAligned, FillsOnTheLeftAndNeverCuts) {
    EXPECT_EQ(Written([](char* at) { return PutRightAligned(at, "abc", 6); }), "   abc");
    EXPECT_EQ(Written([](char* at) { return PutRightAligned(at, "abcdef", 3); }), "abcdef");
    EXPECT_EQ(Written([](char* at) { return PutRightAligned(at, "", 0); }), "");
    EXPECT_EQ(Written([](char* at) { return PutRightAligned(at, "x", 12); }),
              std::string(11, ' ') + "x");
}

}  // namespace
}  // namespace pluconv
