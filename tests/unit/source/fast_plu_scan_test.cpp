// The single-pass scan against the exact one: every line it takes reads to
// the same values, and every line it cannot be sure of goes to the exact scan.
#include "source/fast_plu_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "source/scan_plu_line.h"
#include "source_generator.h"
#include "support/case_name.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

// Every value, floats bit for bit, and the text.
void ExpectSameFields(const PluFields& fast, const PluFields& exact, const std::string& line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(fast.pluno, exact.pluno);
    EXPECT_EQ(fast.itemCode, exact.itemCode);
    EXPECT_EQ(fast.field3, exact.field3);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fast.price), std::bit_cast<std::uint32_t>(exact.price));
    EXPECT_EQ(fast.field5, exact.field5);
    EXPECT_EQ(fast.field6, exact.field6);
    EXPECT_EQ(fast.field7, exact.field7);
    EXPECT_EQ(fast.field8, exact.field8);
    EXPECT_EQ(fast.field9, exact.field9);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fast.field10),
              std::bit_cast<std::uint32_t>(exact.field10));
    EXPECT_EQ(fast.field11, exact.field11);
    EXPECT_EQ(fast.field12, exact.field12);
    EXPECT_EQ(fast.field13, exact.field13);
    EXPECT_EQ(fast.text, exact.text);
}

// Whatever the fast scan takes, both exact scans read the same.
void ExpectAgreement(const std::string& line) {
    PluFields fast;
    if (!FastScanPluLine(line, fast)) return;
    PluFields tolerant;
    ASSERT_TRUE(ScanPluLine(line, tolerant)) << line;
    ExpectSameFields(fast, tolerant, line);
    PluFields plain;
    ASSERT_TRUE(ScanPluLinePlain(line, plain)) << line;
    ExpectSameFields(fast, plain, line);
}

TEST(FastPluScan, TakesAndAgreesOnGeneratedLines) {
    std::size_t taken = 0;
    for (const std::uint32_t seed : {1u, 7u, 42u}) {
        for (const std::string& line :
             test::CrLfLines(bench::GenerateSource({.lines = 5000, .seed = seed}))) {
            PluFields fields;
            if (FastScanPluLine(line, fields)) ++taken;
            ExpectAgreement(line);
        }
    }
    // Every generated PLU line is a common one; only the commands are not.
    EXPECT_EQ(taken, 3 * (5000 - 5));
}

struct Line {
    const char* what;
    std::string line;
};

class FallsBack : public ::testing::TestWithParam<Line> {};

TEST_P(FallsBack, ToTheExactScan) {
    PluFields fields;
    EXPECT_FALSE(FastScanPluLine(GetParam().line, fields)) << GetParam().line;
}

const std::string kTail = ",0,0,0,0,0,0,0,0,0,Apples";

INSTANTIATE_TEST_SUITE_P(
    Lines, FallsBack,
    ::testing::Values(
        Line{"a space", "12, 42,0,9.99" + kTail}, Line{"a sign", "12,-42,0,9.99" + kTail},
        Line{"a plus", "12,+42,0,9.99" + kTail}, Line{"a tab", "12,42\t,0,9.99" + kTail},
        Line{"an empty field", "12,,0,9.99" + kTail},
        Line{"a letter", "12,46000000000A9,0,9.99" + kTail},
        Line{"a decimal point in an integer", "12.5,42,0,9.99" + kTail},
        Line{"ten digit PLU", "2147483648,42,0,9.99" + kTail},
        Line{"nineteen digit item code", "1,1234567890123456789,0,9.99" + kTail},
        Line{"an exponent", "12,42,0,1e3" + kTail},
        Line{"eight significant digits", "12,42,0,12345.678" + kTail},
        Line{"eleven decimals", "12,42,0,0.00000000001" + kTail},
        Line{"a point alone", "12,42,0,." + kTail}, Line{"two points", "12,42,0,1.2.3" + kTail},
        Line{"twelve commas", "12,42,0,9.99,0,0,0,0,0,0,0,0,0"}, Line{"an empty line", ""},
        Line{"ends in a point", "12,42,0,9."}),
    test::NamedByWhat{});

// Every prefix of common lines, each alone in memory of its own size, so
// that a read past its end shows under AddressSanitizer: the walk must stop
// where the line does, whatever field it is in.
TEST(FastPluScan, NeverReadsPastTheLine) {
    for (const std::string full : {"12,4000000000000,5,1845.68,0,12,0,34,58,250,0,1,0,Pears",
                                   "123456,1,22,3.,4,5,6,7,8,9.5,1,1,1,x"}) {
        for (std::size_t size = 0; size <= full.size(); ++size) {
            const auto bytes = std::make_unique<char[]>(size);
            std::copy_n(full.data(), size, bytes.get());
            const std::string_view line(bytes.get(), size);
            PluFields fields;
            if (FastScanPluLine(line, fields)) {
                PluFields exact;
                EXPECT_TRUE(ScanPluLine(line, exact)) << line;
            }
        }
    }
}

TEST(FastPluScan, AgreesOnTheEdgesOfWhatItTakes) {
    for (const char* line : {
             "999999999,999999999999999999,999999999,9999999,1,1,1,1,1,0.000001,1,1,1,x",
             "0,0,0,0,0,0,0,0,0,0,0,0,0,",
             "1,2,3,4.,5,6,7,8,9,10.5,11,12,13,text,more",
             "00012,0000000000042,0,009.990,0,0,0,0,0,2.5,0,0,0,  padded  ",
             "1,2,3,0.0000000001,5,6,7,8,9,1234567,11,12,13,ends in 7",
             "1,2,3,1.15,5,6,7,8,9,2.675,11,12,13,1",
         })
        ExpectAgreement(line);
}

}  // namespace
}  // namespace pluconv
