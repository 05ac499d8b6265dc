// What a PLU line loses on its way to the output beyond what its scan tells:
// each loss with its place and the words the tool shows, on the careful path
// and on the single pass alike, while the output stays as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/recording_observer.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

using test::RecordingObserver;

// The three outputs a case can ask for. A loss can depend on the output: 1234567.89 as a price is
// told as changed by single precision in binary, but as cut to 8 digits in type 0.
enum class Target { kBinary, kType0, kType1 };

// Runs the conversion a target stands for. The switch has no default, so a compiler that warns
// about unhandled enumerators points here when Target grows. kType1 leaves the switch instead of
// returning, which gives the function a return on its last path.
int Convert(Target target, CPluConverter& c) {
    switch (target) {
        case Target::kBinary:
            return c.ConvertToBinary(0);
        case Target::kType0:
            return c.ConvertToScaleText(0);
        case Target::kType1:
            break;
    }
    return c.ConvertToScaleText(1);
}

// The part of a diagnostic that a case compares. The line number is left out because a case
// converts a single line, and the test checks that number on its own. Columns count bytes from 1:
// after the 31 bytes of kHead the text starts at 32, so in "Big box,more text" the comma stands at
// 39 and the dropped words start at 40.
struct Shown {
    std::uint64_t column;
    DiagnosticKind kind;
    std::string text;
    bool operator==(const Shown&) const = default;
};

// Lets gtest print a readable list when the vectors differ, instead of raw bytes. It has to stay
// in the namespace of Shown, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << s.column << " " << KindName(s.kind) << ": " << s.text;
}

// One input line and what must be told about it. An empty expected list is a check too: it demands
// that nothing is told. The encoding stands last with a default, so that the cases read as bytes
// can leave it out.
struct Case {
    const char* what;
    Target target;
    std::string line;  // without its line end
    std::vector<Shown> expected;
    SourceEncoding encoding = SourceEncoding::kBytes;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.what;
}

class QuietLoss : public ::testing::TestWithParam<Case> {};

// Converts the line with an observer, compares what was told, then converts it again without one
// and compares the output. Result 0 is part of the rule: a loss is told, but it does not fail the
// conversion.
TEST_P(QuietLoss, IsToldAtItsColumnAndTheOutputStays) {
    const Case& c = GetParam();
    ConversionOptions options;
    options.encoding = c.encoding;
    RecordingObserver observer;
    // Kept in a variable because both runs need the same conversion.
    const auto convert = [&c](CPluConverter& converter) { return Convert(c.target, converter); };
    const test::Conversion observed =
        test::RunObserved(c.line + "\r\n", convert, observer, options);
    std::vector<Shown> shown;
    for (const Diagnostic& d : observer.diagnostics) {
        EXPECT_EQ(d.line, 1u);
        shown.push_back({d.column, d.kind, d.Text()});
    }
    // Comparing whole vectors checks order and count as well, so a diagnostic too many fails the
    // case just as a missing one does.
    EXPECT_EQ(shown, c.expected);
    EXPECT_EQ(observed.result, 0);
    // The same bytes as without anyone listening.
    if (c.encoding == SourceEncoding::kBytes) {
        // This run is given no options, so it is a fair comparison only for a source read as
        // bytes. A UTF-8 case is left out for that reason.
        EXPECT_EQ(observed.output, test::Run(c.line + "\r\n", convert).output);
    }
}

using K = DiagnosticKind;
const std::string kHead = "12,42,0,9.99,0,0,0,0,0,0,1,0,1,";  // 31 bytes before the text

// A few cases turn on their bytes. The NUL is added through std::string(1, '\0') because a literal
// converted to a string ends at its first NUL, and "A\x01" is split from "B" because the escape
// would take the B as a hex digit. With 28 x's the text fills columns 32 to 59, so the control
// byte at 60 is only counted as cut. 16777217 is 2^24 + 1, the first whole number a float cannot
// hold. A space is told at its own column: in "12, 34,0,9.99 " the price starts at 10 and its
// space is at 14.
INSTANTIATE_TEST_SUITE_P(
    Lines, QuietLoss,
    ::testing::Values(
        // Text after a 14th comma.
        Case{
            "text after a 14th comma",
            Target::kBinary,
            kHead + "Big box,more text",
            {{40, K::kTextDropped, "a 14th comma ends the text: 'more text' after it is dropped"}}},
        Case{"text after a 14th comma in type 1",
             Target::kType1,
             kHead + "Big box, more,and more",
             {{41, K::kTextDropped,
               "a 14th comma ends the text: 'more,and more' after it is dropped"}}},
        Case{"a 14th comma before white space alone", Target::kBinary, kHead + "Big box, \t", {}},
        Case{"a 14th comma ending the line", Target::kType0, kHead + "Big box,", {}},
        // Control bytes written into a text.
        Case{"a NUL in a text",
             Target::kBinary,
             kHead + "Big" + std::string(1, '\0') + "box",
             {{35, K::kControlByte,
               "the text holds the control byte '\\x00', which is written to the scale"}}},
        Case{"control bytes in a text of type 0",
             Target::kType0,
             kHead + "A\x01" + "B\tC\x7F",
             {{33, K::kControlByte,
               "the text holds the control byte '\\x01', which is written to the scale (and 2 "
               "more)"}}},
        Case{"a control byte past the cut is not written",
             Target::kBinary,
             kHead + std::string(28, 'x') + "\x01",
             {{60, K::kTextCut, "the text is cut to 28 bytes: 1 byte dropped"}}},
        Case{"tabs around a text are trimmed", Target::kBinary, kHead + "\tBox\t", {}},
        Case{"a control byte in a UTF-8 text",
             Target::kBinary,
             kHead + "\xD0\xAF\x02",
             {{34, K::kControlByte,
               "the text holds the control byte '\\x02', which is written to the scale"}},
             SourceEncoding::kUtf8},
        // Decimals single precision stores otherwise.
        Case{"a price of 1234567.89",
             Target::kBinary,
             "1,42,0,1234567.89,0,0,0,0,0,0,0,0,0,x",
             {{8, K::kValueChanged,
               "'price' = 1234567.89 is stored as 1234567.88, not 1234567.89: single precision "
               "does not hold it"}}},
        Case{"a price of 2.675",
             Target::kType1,
             "1,42,0,2.675,0,0,0,0,0,0,0,0,0,x",
             {{8, K::kValueChanged,
               "'price' = 2.675 is stored as 2.67, not 2.68: single precision does not hold it"}}},
        Case{"a field10 of 16777217",
             Target::kBinary,
             "1,42,0,1,0,0,0,0,0,16777217,0,0,0,x",
             {{20, K::kValueChanged,
               "'field10' = 16777217 is stored as 16777216, not 16777217: single precision does "
               "not hold it"}}},
        Case{"a price cut to its column says only that",
             Target::kType0,
             "1,42,0,1234567.89,0,0,0,0,0,0,0,0,0,x",
             {{8, K::kNumberCut, "'price' = 1234567.89 is cut to 8 digits: stored as 12345678"}}},
        Case{"decimals stored as written",
             Target::kBinary,
             "1,42,0,0.125,0,0,0,0,0,2.5,0,0,0,x",
             {}},
        Case{"a price of many digits stored as written",
             Target::kBinary,
             "1,42,0,9.994999,0,0,0,0,0,0.49,0,0,0,x",
             {}},
        // White space a number is read across.
        Case{"spaces inside a number",
             Target::kBinary,
             "1,4 2,0,9.99,0,0,0,0,0,0,0,0,0,x",
             {{4, K::kSpaceInNumber,
               "'itemCode' = '4 2' has a space inside its number: it "
               "reads 42"}}},
        Case{"spaces around numbers",
             Target::kType0,
             "12, 34,0,9.99 ,0,0,0,0,0,0,0,0,0,x",
             {{4, K::kSpaceInNumber, "'itemCode' = ' 34' has white space around its number"},
              {14, K::kSpaceInNumber, "'price' = '9.99 ' has white space around its number"}}},
        Case{"type 1 reads past white space before a number only",
             Target::kType1,
             "12, 34,0,9.99 ,0,0,0,0,0,0,0,0,0,x",
             {{4, K::kSpaceInNumber, "'itemCode' = ' 34' has white space around its number"},
              {14, K::kFieldStoppedScan,
               "unexpected ' ' in 'price': it reads 9.99, and 'field5' to 'field13' fall back to "
               "0"}}}),
    test::NamedByWhat{});

}  // namespace
}  // namespace pluconv
