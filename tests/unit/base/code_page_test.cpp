/*
 * Checks the conversions between UTF-8 and the code pages 1251 and 866. ToCp1251 wraps the
 * conversion into Windows-1251 and turns its report into Problem values that can be compared and
 * printed. Tables of inputs then pin the output and the exact problems for valid text, for
 * characters the code page lacks and for malformed bytes. Loops over all byte values check the
 * other direction, partly by converting there and back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_pages.h"
#include "support/case_name.h"

namespace pluconv {
namespace {

// The alphabet without Ё/ё, the run both code pages keep in order.
constexpr std::string_view kAlphabet =
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";

std::string Byte(unsigned value) {
    return std::string(1, static_cast<char>(value));
}

// Both ends are included. The counter is wider than a byte, so the loop also ends when `last` is
// 0xFF.
std::string Bytes(unsigned first, unsigned last) {
    std::string bytes;
    for (unsigned b = first; b <= last; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// A comparable and printable copy of the three EncodingProblem fields the tests look at. Offset
// and length count bytes of the UTF-8 input.
struct Problem {
    std::size_t offset;
    std::size_t length;
    // 0 for malformed bytes; otherwise the character that Windows-1251 does not have.
    char32_t codePoint;
    bool operator==(const Problem&) const = default;
    friend void PrintTo(const Problem& p, std::ostream* os) {
        *os << "{" << p.offset << ", " << p.length << ", U+" << std::hex
            << static_cast<unsigned long>(p.codePoint) << "}";
    }
};

struct Converted {
    std::string text;
    std::vector<Problem> problems;
};

// Converts twice, with and without a list for the problems, and expects the same text and count,
// so each table row covers both ways of calling.
Converted ToCp1251(std::string_view utf8) {
    std::vector<EncodingProblem> found;
    Converted converted;
    const std::size_t count = Utf8ToCp1251(utf8, converted.text, &found);
    for (const EncodingProblem& p : found)
        converted.problems.push_back({p.offset, p.length, p.codePoint});
    EXPECT_EQ(count, found.size());

    std::string withoutReport;
    EXPECT_EQ(Utf8ToCp1251(utf8, withoutReport), count);
    EXPECT_EQ(withoutReport, converted.text);
    return converted;
}

TEST(Cp1251, BecomesUtf8) {
    // The scale-type message, as the library holds it.
    EXPECT_EQ(Cp1251ToUtf8("\xee\xf8\xe8\xe1\xea\xe0 \xe2 \xe2\xfb\xe1\xee\xf0\xe5!"),
              "ошибка в выборе!");
    // 0x98 has no character in Windows-1251 and becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(Cp1251ToUtf8("\xa8\xb8\xb9\x88\x98"), "Ёё№€\xef\xbf\xbd");
    EXPECT_EQ(Cp1251ToUtf8("plain"), "plain");
    // 0xC0 to 0xFF are 64 bytes, one for each of the 64 letters.
    EXPECT_EQ(Cp1251ToUtf8(Bytes(0xC0, 0xFF)), kAlphabet);
}

// Converts the bytes one at a time and then as one string, which would reveal a byte whose
// conversion depends on its neighbours. 0x98 is left out, as it has no character to come back
// from, which leaves 255 of the 256 values.
TEST(Cp1251, EveryMappedByteComesBackFromUtf8) {
    std::string all;
    for (unsigned b = 0; b <= 0xFF; ++b) {
        if (b == 0x98) continue;
        all += static_cast<char>(b);
        const Converted back = ToCp1251(Cp1251ToUtf8(Byte(b)));
        EXPECT_EQ(back.text, Byte(b)) << "byte " << b;
        EXPECT_TRUE(back.problems.empty()) << "byte " << b;
    }
    ASSERT_EQ(all.size(), 255u);
    EXPECT_EQ(ToCp1251(Cp1251ToUtf8(all)).text, all);
}

// U+FFFD is a valid character that Windows-1251 lacks, so it is reported with its code point and
// its three bytes, and the original 0x98 is lost.
TEST(Cp1251, TheCharacterThatStandsInForTheUnmappedByteDoesNotComeBack) {
    const Converted back = ToCp1251(Cp1251ToUtf8("\x98"));
    EXPECT_EQ(back.text, "?");
    EXPECT_EQ(back.problems, (std::vector<Problem>{{0, 3, 0xFFFD}}));
}

TEST(Utf8ToCp1251, AppendsToWhatTheOutputHolds) {
    std::string out = "kept ";
    // The count covers this call's problems, here the one character without a place in the code
    // page.
    EXPECT_EQ(Utf8ToCp1251("Цена 中", out), 1u);
    EXPECT_EQ(out, "kept \xd6\xe5\xed\xe0 ?");
}

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::string cp1251;
    std::vector<Problem> problems;

    friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.what; }
};

class Utf8Inputs : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Inputs, BecomeCp1251) {
    const Converted converted = ToCp1251(GetParam().utf8);
    EXPECT_EQ(converted.text, GetParam().cp1251);
    EXPECT_EQ(converted.problems, GetParam().problems);
}

// The string with a NUL is given its length, 4, or it would end after the "a". "\x35" is the digit
// 5 written as an escape, because a plain 5 after "\xb9" would be read as part of that escape.
INSTANTIATE_TEST_SUITE_P(
    Valid, Utf8Inputs,
    testing::Values(
        Utf8Case{"empty", "", "", {}}, Utf8Case{"ascii", "Apples 1,5", "Apples 1,5", {}},
        Utf8Case{"nul and controls", std::string("a\0\t\x7f", 4), std::string("a\0\t\x7f", 4), {}},
        Utf8Case{"cyrillic", "Груши, Ёж", "\xc3\xf0\xf3\xf8\xe8, \xa8\xe6", {}},
        Utf8Case{"euro sign and numero", "10€ №5", "10\x88 \xb9\x35", {}},
        Utf8Case{"no-break space", "1\xc2\xa0кг", "1\xa0\xea\xe3", {}}),
    test::NamedByWhat());

// Each character becomes a single "?", however many bytes it has. In the last case the letter
// between takes two bytes, so the third problem is at 3 + 3 + 2 = 8. A byte order mark is not
// skipped but reported like other characters.
INSTANTIATE_TEST_SUITE_P(
    NotInCp1251, Utf8Inputs,
    testing::Values(Utf8Case{"cjk", "a中b", "a?b", {{1, 3, 0x4E2D}}},
                    Utf8Case{"emoji", "\xf0\x9f\x98\x80!", "?!", {{0, 4, 0x1F600}}},
                    Utf8Case{"latin letter with accent", "café", "caf?", {{3, 2, 0xE9}}},
                    Utf8Case{"c1 control", "\xc2\x80", "?", {{0, 2, 0x80}}},
                    Utf8Case{"byte order mark", "\xef\xbb\xbf\xd0\xaf", "?\xdf", {{0, 3, 0xFEFF}}},
                    Utf8Case{"last code point", "\xf4\x8f\xbf\xbf", "?", {{0, 4, 0x10FFFF}}},
                    Utf8Case{"just below the surrogates", "\xed\x9f\xbf", "?", {{0, 3, 0xD7FF}}},
                    Utf8Case{"each character once",
                             "中中я中",
                             "??\xff?",
                             {{0, 3, 0x4E2D}, {3, 3, 0x4E2D}, {8, 3, 0x4E2D}}}),
    test::NamedByWhat());

// Bytes that begin a valid sequence but are cut off become one "?" together; bytes that cannot
// begin one become a "?" each. E2 82 is a proper start, so it is one problem of length 2. After E0
// a byte of at least A0 must follow, so E0 80 AF gives three. Reading resumes at the byte that
// broke the sequence: in F0 9F D0 90 the first two are one problem, and D0 90 still converts to
// 0xC0.
INSTANTIATE_TEST_SUITE_P(
    Invalid, Utf8Inputs,
    testing::Values(
        Utf8Case{"stray continuations", "a\x80\xbfz", "a??z", {{1, 1, 0}, {2, 1, 0}}},
        Utf8Case{"overlong two bytes", "\xc0\xaf", "??", {{0, 1, 0}, {1, 1, 0}}},
        Utf8Case{"overlong two bytes c1", "\xc1\xbf", "??", {{0, 1, 0}, {1, 1, 0}}},
        Utf8Case{"overlong three bytes", "\xe0\x80\xaf", "???", {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}},
        Utf8Case{"overlong four bytes",
                 "\xf0\x8f\xbf\xbf",
                 "????",
                 {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}},
        Utf8Case{"surrogate", "\xed\xa0\x80", "???", {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}},
        Utf8Case{"above u 10ffff",
                 "\xf4\x90\x80\x80",
                 "????",
                 {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}},
        Utf8Case{"lead byte past f4", "\xf5\x80", "??", {{0, 1, 0}, {1, 1, 0}}},
        Utf8Case{"fe and ff", "\xfe\xff", "??", {{0, 1, 0}, {1, 1, 0}}},
        Utf8Case{"two bytes cut at the end", "ab\xd0", "ab?", {{2, 1, 0}}},
        Utf8Case{"three bytes cut at the end", "\xe2\x82", "?", {{0, 2, 0}}},
        Utf8Case{"four bytes cut at the end", "x\xf0\x9f\x98", "x?", {{1, 3, 0}}},
        Utf8Case{"cut before ascii", "\xe2\x82z", "?z", {{0, 2, 0}}},
        Utf8Case{"cut before a character", "\xf0\x9f\xd0\x90", "?\xc0", {{0, 2, 0}}},
        Utf8Case{"lead byte before a lead byte", "\xd0\xd0\x90", "?\xc0", {{0, 1, 0}}},
        // The example that Unicode gives for substitution by maximal subparts.
        Utf8Case{"maximal subparts",
                 "\x61\xf1\x80\x80\xe1\x80\xc2\x62\x80\x63\x80\xbf\x64",
                 "a???b?c??d",
                 {{1, 3, 0}, {4, 2, 0}, {6, 1, 0}, {8, 1, 0}, {10, 1, 0}, {11, 1, 0}}}),
    test::NamedByWhat());

TEST(Cp866, BecomesUtf8) {
    struct Case {
        unsigned byte;
        const char* utf8;
    } const cases[] = {
        {0x41, "A"}, {0x80, "А"}, {0xA0, "а"}, {0xE0, "р"}, {0xF0, "Ё"},        {0xF1, "ё"},
        {0xB0, "░"}, {0xC4, "─"}, {0xDB, "█"}, {0xFC, "№"}, {0xFF, "\xc2\xa0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp866ToUtf8(Byte(c.byte)), c.utf8) << "byte " << c.byte;
    // In this code page the alphabet is split: 48 letters at 0x80 to 0xAF, then the box-drawing
    // block, then the last 16 at 0xE0 to 0xEF.
    EXPECT_EQ(Cp866ToUtf8(Bytes(0x80, 0xAF) + Bytes(0xE0, 0xEF)), kAlphabet);
    EXPECT_EQ(Cp866ToUtf8("\xc9\xcd\xbb\r\n\xc8\xcd\xbc"), "╔═╗\r\n╚═╝");
}

TEST(Cp866, EveryByteIsOneDistinctCharacter) {
    std::set<std::string> seen;
    for (unsigned b = 0; b <= 0xFF; ++b) {
        const std::string utf8 = Cp866ToUtf8(Byte(b));
        // insert reports false when the set already holds the string, that is, when two bytes gave
        // the same character.
        EXPECT_TRUE(seen.insert(utf8).second) << "byte " << b << " repeats a character";
        // Windows-1251 either holds the character or reports it whole: either way one valid
        // UTF-8 sequence.
        const Converted cp1251 = ToCp1251(utf8);
        // One byte of output means one character of input, since each character or malformed part
        // adds one byte. The assertion stops the test, as the checks below build on it.
        ASSERT_EQ(cp1251.text.size(), 1u) << "byte " << b;
        if (cp1251.problems.empty()) {
            EXPECT_EQ(Cp1251ToUtf8(cp1251.text), utf8) << "byte " << b;
        } else {
            ASSERT_EQ(cp1251.problems.size(), 1u) << "byte " << b;
            EXPECT_EQ(cp1251.problems[0].length, utf8.size()) << "byte " << b;
            // A code point of 0 would mean that the UTF-8 was malformed, not that the character is
            // missing from Windows-1251.
            EXPECT_NE(cp1251.problems[0].codePoint, 0u) << "byte " << b;
        }
    }
}

}  // namespace
}  // namespace pluconv
