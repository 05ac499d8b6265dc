/*
 * Pins down the exact text of diagnostics and of quoted bytes, comparing each result with a
 * literal. Two small builders make diagnostics placed at a line and column, while BinaryFinding
 * makes those placed at a byte offset. FormatDiagnostic and PlacedText turn them into text, and
 * the table of kinds is checked for distinct names. The second half runs the same bytes through
 * three quoting functions, whose escapes differ on purpose in the expected strings. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/diagnostics.h"
#include "base/quoted_bytes.h"
#include "support/case_name.h"

namespace pluconv {
namespace {

using K = DiagnosticKind;

Diagnostic AtLine(DiagnosticKind kind, std::uint64_t line, std::uint64_t column,
                  std::string message) {
    return {kind, DiagnosticFile::kInput, line, column, std::move(message), ""};
}

// The message stays empty here, so the shown text has to be put together from the three parts:
// "price", "8 digits" and a found value give "price: expected 8 digits, found ...". A found value
// that should appear in quotes must bring them along.
Diagnostic FieldAtLine(DiagnosticKind kind, std::uint64_t line, std::uint64_t column,
                       std::string field, std::string expected, std::string found) {
    Diagnostic d = AtLine(kind, line, column, {});
    d.field = std::move(field);
    d.expected = std::move(expected);
    d.found = std::move(found);
    return d;
}

struct FormatCase {
    std::string what;
    Diagnostic diagnostic;
    std::string shown;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a
    // dump of its bytes.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }
};

class FormatDiagnosticCase : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatDiagnosticCase, ShowsPlaceSeverityAndText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatDiagnostic("in.txt", c.diagnostic), c.shown);
}

// No case passes a severity: the word shown follows from the kind. Offset 0 must still print as a
// place, so zero cannot stand for "no offset". The whole-file case shows neither place nor
// severity, and its "write" does not appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDiagnosticCase,
    ::testing::Values(
        FormatCase{"source line", AtLine(K::kTooFewCommas, 3, 1, "a PLU line of 2 commas"),
                   "in.txt:3:1: warning: a PLU line of 2 commas"},
        FormatCase{"note", AtLine(K::kTextCut, 12, 40, "cut"), "in.txt:12:40: note: cut"},
        FormatCase{"scale-text field",
                   FieldAtLine(K::kScaleTextField, 2, 15, "price", "8 digits", "\"0000o990\""),
                   "in.txt:2:15: error: price: expected 8 digits, found \"0000o990\""},
        FormatCase{"binary offset",
                   BinaryFinding(K::kBinaryStructure, 1234, "block header: count", "1 to 8", "9"),
                   "in.txt: offset 1234: error: block header: count: expected 1 to 8, found 9"},
        FormatCase{"binary offset 0 is still an offset",
                   BinaryFinding(K::kBinaryStructure, 0, "magic", "25 bytes", "3 bytes"),
                   "in.txt: offset 0: error: magic: expected 25 bytes, found 3 bytes"},
        FormatCase{"file as a whole",
                   Diagnostic{K::kFileFailed, DiagnosticFile::kOutput, 0, 0,
                              "No space left on device", "write"},
                   "in.txt: No space left on device"}),
    test::NamedByWhat{});

TEST(PlacedText, LeadsWithThePlaceAlone) {
    EXPECT_EQ(PlacedText(BinaryFinding(K::kBinaryLoss, 85, "PLU record: price", "0 or more", "-1")),
              "offset 85: PLU record: price: expected 0 or more, found -1");
    EXPECT_EQ(PlacedText(AtLine(K::kEncoding, 4, 9, "invalid UTF-8")), "4:9: invalid UTF-8");
}

TEST(DiagnosticKinds, EachHasItsOwnStableName) {
    std::set<std::string> names;
    for (const KindInfo& info : DiagnosticKinds()) {
        const std::string name = info.name;
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
                  std::string::npos)
            << name;
        EXPECT_TRUE(names.insert(name).second) << name << " names two kinds";
        // Looking the kind up again must lead back to the same entry. As names are distinct, a
        // kind listed twice would fail here for one of its entries.
        EXPECT_EQ(KindName(info.kind), info.name);
    }
}

struct QuoteCase {
    std::string what;
    std::string bytes;
    std::string quotedByte;  // of the first byte
    std::string printable;
    std::string quotedBytes;
    friend void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.what; }
};

class Quoting : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(Quoting, EscapesAllButPrintableAscii) {
    const QuoteCase& c = GetParam();
    // front() is undefined on an empty string, so each case needs at least one byte.
    EXPECT_EQ(QuotedByte(c.bytes.front()), c.quotedByte);
    EXPECT_EQ(Printable(c.bytes), c.printable);
    EXPECT_EQ(QuotedBytes(c.bytes), c.quotedBytes);
}

// A tab is \t for QuotedByte and Printable but \x09 for QuotedBytes, and the hex digits are upper
// case in the first two, lower case in the last. Of 41 letters, Printable keeps 40 and adds "..."
// where QuotedBytes shows them all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Quoting,
    ::testing::Values(QuoteCase{"letters", "Ab", "'A'", "Ab", "\"Ab\""},
                      QuoteCase{"tab", "\tx", "'\\t'", "\\tx", "\"\\x09x\""},
                      QuoteCase{"carriage return", "\r", "'\\r'", "\\r", "\"\\x0d\""},
                      QuoteCase{"high byte", "\xE9", "'\\xE9'", "\\xE9", "\"\\xe9\""},
                      QuoteCase{"quote and backslash", "\"\\", "'\"'", "\"\\", "\"\\x22\\x5c\""},
                      QuoteCase{"long text", std::string(41, 'a'), "'a'",
                                std::string(40, 'a') + "...", "\"" + std::string(41, 'a') + "\""}),
    test::NamedByWhat{});

}  // namespace
}  // namespace pluconv
