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

#include "source/quiet_losses.h"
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

using Scan = bool (*)(std::string_view, PluFields&, ScanEnd*);

// Where the single pass takes the line, the exact scan reads the same
// values and ends where the single pass says it does.
void ExpectSameAs(Scan exactScan, const PluFields& fast, const ScanEnd& fastEnd,
                  const std::string& line) {
    PluFields exact;
    ScanEnd end;
    ASSERT_TRUE(exactScan(line, exact, &end)) << line;
    ExpectSameFields(fast, exact, line);
    EXPECT_EQ(fastEnd.fieldsStored, end.fieldsStored) << line;
    EXPECT_EQ(fastEnd.stoppedAt, end.stoppedAt) << line;
    EXPECT_EQ(fastEnd.numericEnd, end.numericEnd) << line;
}

// A line taken says that it skipped a space exactly when its numeric
// fields hold one.
void ExpectSpaceTold(const FastScan& taken, const std::string& line) {
    const std::string_view numeric = std::string_view(line).substr(0, taken.End().numericEnd);
    EXPECT_EQ(taken.SkippedSpace(), numeric.find(' ') != std::string_view::npos) << line;
}

// The cheap test of every line lets a line by only when a closer look finds
// nothing lost: no space, dropped text, control byte or changed decimal.
void ExpectNothingLostUnseen(const PluFields& fields, const FastScan& taken,
                             const std::string& line) {
    if (MayLoseQuietly(line, fields, taken)) return;
    std::vector<LineFinding> found;
    DescribeQuietLosses(line, fields, line.size(), fields.text.size(), found);
    EXPECT_TRUE(found.empty()) << line << ": " << found.front().message.text;
}

// Whatever the common pass takes, both exact scans read the same, and the
// tolerant pass takes it too; whatever the tolerant pass takes, the tolerant
// scan reads the same.
void ExpectAgreement(const std::string& line) {
    PluFields fast;
    const FastScan common = FastScanPluLine(line, fast);
    if (common) {
        ExpectSameAs(ScanPluLine, fast, common.End(), line);
        ExpectSameAs(ScanPluLinePlain, fast, common.End(), line);
        ExpectSpaceTold(common, line);
        ExpectNothingLostUnseen(fast, common, line);
    }
    PluFields tolerant;
    const FastScan taken = FastScanPluLineTolerant(line, tolerant);
    EXPECT_TRUE(taken || !common) << line;
    if (taken) {
        ExpectSameAs(ScanPluLine, tolerant, taken.End(), line);
        ExpectSpaceTold(taken, line);
        ExpectNothingLostUnseen(tolerant, taken, line);
    }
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
    EXPECT_FALSE(static_cast<bool>(FastScanPluLine(GetParam().line, fields))) << GetParam().line;
    EXPECT_FALSE(static_cast<bool>(FastScanPluLineTolerant(GetParam().line, fields)))
        << GetParam().line;
}

const std::string kTail = ",0,0,0,0,0,0,0,0,0,Apples";

INSTANTIATE_TEST_SUITE_P(
    Lines, FallsBack,
    ::testing::Values(
        Line{"a space inside a number", "12,4 2,0,9.99" + kTail},
        Line{"a space before a point", "12,42,0,9 .99" + kTail},
        Line{"a point alone between spaces", "12,42,0, . " + kTail},
        Line{"a sign", "12,-42,0,9.99" + kTail}, Line{"a plus", "12,+42,0,9.99" + kTail},
        Line{"a tab", "12,42\t,0,9.99" + kTail}, Line{"a tab in front", "12,\t42,0,9.99" + kTail},
        Line{"a letter", "12,46000000000A9,0,9.99" + kTail},
        Line{"a decimal point in an integer", "12.5,42,0,9.99" + kTail},
        Line{"ten digit PLU", "2147483648,42,0,9.99" + kTail},
        Line{"nineteen digit item code", "1,1234567890123456789,0,9.99" + kTail},
        Line{"an exponent", "12,42,0,1e3" + kTail},
        Line{"eight significant digits", "12,42,0,12345.678" + kTail},
        Line{"eleven decimals", "12,42,0,0.00000000001" + kTail},
        Line{"eleven decimals and a zero", "12,42,0,0.000000000010" + kTail},
        Line{"eight significant digits and zeros", "12,42,0,12345.67800" + kTail},
        Line{"a point alone", "12,42,0,." + kTail}, Line{"two points", "12,42,0,1.2.3" + kTail},
        Line{"twelve commas", "12,42,0,9.99,0,0,0,0,0,0,0,0,0"}, Line{"an empty line", ""},
        Line{"ends in a point", "12,42,0,9."}),
    test::NamedByWhat{});

// What a hand-edited or exported file holds, in lines both single passes take
// and both exact scans read alike.
class TakesTheForm : public ::testing::TestWithParam<Line> {};

TEST_P(TakesTheForm, AsBothExactScansReadIt) {
    PluFields fields;
    EXPECT_TRUE(static_cast<bool>(FastScanPluLine(GetParam().line, fields))) << GetParam().line;
    EXPECT_TRUE(static_cast<bool>(FastScanPluLineTolerant(GetParam().line, fields)))
        << GetParam().line;
    ExpectAgreement(GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TakesTheForm,
    ::testing::Values(Line{"spaces after every comma",
                           "12, 4600000000009, 0, 9.99, 0, 0, 0, 0, 0, 2.5, 1, 0, 1, Apples"},
                      Line{"a space in front of the PLU number", " 12,42,0,9.99" + kTail},
                      Line{"a space in front of a long item code",
                           "12, 1234567890123,0,9.99" + kTail},
                      Line{"a space in front of a lone digit", "12,42,0, 9" + kTail},
                      Line{"padded text", "12,42,0,9.99,0,0,0,0,0,0,0,0,0,   Apples   "},
                      Line{"a trailing fourteenth comma", "12,42,0,9.99" + kTail + ","},
                      Line{"text after a fourteenth comma", "12,42,0,9.99" + kTail + ",kg,extra"},
                      Line{"CR LF", "12,42,0,9.99" + kTail + "\r"},
                      Line{"ten decimals", "12,42,0,0.0000000001" + kTail},
                      Line{"ten decimals, zeros last", "12,42,0,9.9900000000" + kTail},
                      Line{"twelve decimals, zeros last", "12,42,0,1.250000000000" + kTail},
                      Line{"zeros after a long value", "12,42,0,1234567.000" + kTail},
                      Line{"only zeros", "12,42,0,0.000000000000000" + kTail},
                      Line{"ends in a space", "12,42,0,9.99,0,0,0,0,0,0,0,0,0, "}),
    test::NamedByWhat{});

// Lines the plain scan stops in but the tolerant scan reads whole: only the
// tolerant pass takes them.
class TakesForTheTolerantScan : public ::testing::TestWithParam<Line> {};

TEST_P(TakesForTheTolerantScan, Alone) {
    PluFields fields;
    EXPECT_FALSE(static_cast<bool>(FastScanPluLine(GetParam().line, fields))) << GetParam().line;
    EXPECT_TRUE(static_cast<bool>(FastScanPluLineTolerant(GetParam().line, fields)))
        << GetParam().line;
    ExpectAgreement(GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TakesForTheTolerantScan,
    ::testing::Values(
        Line{"an empty field", "12,,0,9.99" + kTail},
        Line{"an empty price", "12,42,0,,0,0,0,0,0,0,0,0,0,Apples"},
        Line{"an empty last field", "12,42,0,9.99,0,0,0,0,0,0,0,0,,Apples"},
        Line{"a field of spaces", "12,42,   ,9.99" + kTail},
        Line{"a space before a comma", "12 ,42,0,9.99" + kTail},
        Line{"spaces around every field",
             " 12 , 4600000000009 , 0 , 9.99 , 0 , 0 , 0 , 0 , 0 , 2.5 , 1 , 0 , 1 , Apples"},
        Line{"a space after a long item code", "12,1234567890123 ,0,9.99" + kTail},
        Line{"a space after a decimal", "12,42,0,9.99 " + kTail}),
    test::NamedByWhat{});

// Every prefix of common lines, each alone in memory of its own size, so
// that a read past its end shows under AddressSanitizer: the walk must stop
// where the line does, whatever field it is in.
TEST(FastPluScan, NeverReadsPastTheLine) {
    for (const std::string full :
         {"12,4000000000000,5,1845.68,0,12,0,34,58,250,0,1,0,Pears",
          "123456,1,22,3.,4,5,6,7,8,9.5,1,1,1,x",
          " 12 , 4000000000000 ,  , 1.2500000000 , , 0, 1 ,,,  ,,,, x ,y\r"}) {
        for (std::size_t size = 0; size <= full.size(); ++size) {
            const auto bytes = std::make_unique<char[]>(size);
            std::copy_n(full.data(), size, bytes.get());
            const std::string_view line(bytes.get(), size);
            PluFields fields;
            FastScan taken = FastScanPluLine(line, fields);
            if (!taken) taken = FastScanPluLineTolerant(line, fields);
            if (taken) {
                PluFields exact;
                EXPECT_TRUE(ScanPluLine(line, exact)) << line;
                // The cheap check of every line reads within it too.
                MayLoseQuietly(line, fields, taken);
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
             "1,2,3,4,5,6,7,8,9,10,11,12,13,\x01",
             "1,2,3,4,5,6,7,8,9,10,11,12,13,\tab\x7F",
             "1,2,3,4,5,6,7,8,9,10,11,12,13,eight b\x1F",
             "1,2,3,4,5,6,7,8,9,10,11,12,13,nine byt\x1F",
             "1,2,3,4,5,6,7,8,9,10,11,12,13,\x1Fnine byte",
             "1,2,3,4,5,6,7,8,9,10,11,12,13,\xC0\xFF\x80\xDF\x9F",
             "1,2,3,16777217,5,6,7,8,9,4194305,11,12,13,x",
         })
        ExpectAgreement(line);
}

}  // namespace
}  // namespace pluconv
