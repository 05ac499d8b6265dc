// Whether a line's bytes above 0x7F are UTF-8, told from the whole line, and
// where the first of them is.
#include "base/line_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace pluconv {
namespace {

struct Case {
    const char* what;
    std::string line;
    LineEncoding encoding;
    // The line's length if it has no such byte: "D:A" gives 3. It marks the first high byte, not
    // the first invalid one, so a valid pair at the start gives 0 even when the bad byte comes 42
    // bytes in.
    std::size_t firstHighByte;
};

// Makes GoogleTest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.what;
}

class LineEncodingOf : public ::testing::TestWithParam<Case> {};

TEST_P(LineEncodingOf, TellsTheWholeLine) {
    const Case& c = GetParam();
    const LineEncodingFound found = EncodingOfLine(c.line);
    EXPECT_EQ(found.encoding, c.encoding);
    EXPECT_EQ(found.firstHighByte, c.firstHighByte);
}

using E = LineEncoding;
// Cases that append to this text expect offset 40, so changing its length means changing them too.
const std::string kAscii40 = "12,42,0,9.99,0,0,0,0,0,0,1,0,1,Apples...";  // 40 bytes

// The lengths 8, 9 and 40 put high bytes just past a multiple of eight. One invalid sequence makes
// the whole line kNotUtf8, whatever valid pairs precede it. The last literal is split because a
// hex escape would otherwise take the following "a" as another digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineEncodingOf,
    ::testing::Values(
        Case{"empty", "", E::kAscii, 0}, Case{"short ascii", "D:A", E::kAscii, 3},
        Case{"ascii of eight", "12345678", E::kAscii, 8},
        Case{"ascii of forty", kAscii40, E::kAscii, 40},
        Case{"a high byte last in a long line", kAscii40 + "\xD0\xAF", E::kUtf8, 40},
        Case{"a high byte in the ninth place", "12345678\xD0\xAF", E::kUtf8, 8},
        Case{"a high byte in a short line", "A\xFF", E::kNotUtf8, 1},
        Case{"utf-8 cyrillic", "1,\xD0\xAF\xD0\xB1", E::kUtf8, 2},
        Case{"utf-8 of three and four bytes", "\xE2\x9C\x93 \xF0\x9F\x8D\x8E", E::kUtf8, 0},
        // Windows-1251 "Мёд": CC B8 is a valid pair, E4 starts a sequence the line cuts.
        Case{"windows-1251 honey, lower case", kAscii40 + "\xCC\xB8\xE4", E::kNotUtf8, 40},
        Case{"windows-1251 honey, capitals", "\xCC\xA8\xC4", E::kNotUtf8, 0},
        Case{"a valid pair before an invalid byte far on", "\xD0\xAF" + kAscii40 + "\xFF",
             E::kNotUtf8, 0},
        Case{"an overlong form", "\xC0\x80", E::kNotUtf8, 0},
        Case{"an overlong three-byte form", "\xE0\x80\xAF", E::kNotUtf8, 0},
        Case{"a surrogate", "\xED\xA0\x80", E::kNotUtf8, 0},
        Case{"beyond U+10FFFF", "\xF4\x90\x80\x80", E::kNotUtf8, 0},
        Case{"a stray continuation byte", "ab\x80", E::kNotUtf8, 2},
        Case{"a sequence cut by a plain byte",
             "\xE2\x9C"
             "a",
             E::kNotUtf8, 0}),
    test::NamedByWhat{});

}  // namespace
}  // namespace pluconv
