/*
 * Checks the conversion of two one-byte Cyrillic code pages to UTF-8 against literals, by single
 * characters, short texts and whole runs of the alphabet.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frame/code_pages.h"

namespace pluconv {
namespace {

// The alphabet without Ё/ё, the run both code pages keep in order.
constexpr std::string_view kAlphabet =
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";

std::string Byte(unsigned value) {
    return std::string(1, static_cast<char>(value));
}

// Both ends are included; the counter is wider than a byte, so a last of 0xFF still ends the loop.
std::string Bytes(unsigned first, unsigned last) {
    std::string bytes;
    for (unsigned b = first; b <= last; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(Cp1251, BecomesUtf8) {
    // The scale-type message, as the library holds it.
    EXPECT_EQ(Cp1251ToUtf8("\xee\xf8\xe8\xe1\xea\xe0 \xe2 \xe2\xfb\xe1\xee\xf0\xe5!"),
              "ошибка в выборе!");
    // 0x98 has no character in Windows-1251, so U+FFFD is expected for it, the bytes EF BF BD.
    EXPECT_EQ(Cp1251ToUtf8("\xa8\xb8\xb9\x88\x98"), "Ёё№€\xef\xbf\xbd");
    EXPECT_EQ(Cp1251ToUtf8("plain"), "plain");
    EXPECT_EQ(Cp1251ToUtf8(Bytes(0xC0, 0xFF)), kAlphabet);
}

TEST(Cp866, BecomesUtf8) {
    struct Case {
        unsigned byte;
        const char* utf8;
    } const cases[] = {
        {0x41, "A"}, {0x80, "А"}, {0xA0, "а"}, {0xE0, "р"}, {0xF0, "Ё"},        {0xF1, "ё"},
        {0xB0, "░"}, {0xC4, "─"}, {0xDB, "█"}, {0xFC, "№"}, {0xFF, "\xc2\xa0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp866ToUtf8(Byte(c.byte)), c.utf8) << "byte " << c.byte;
    // CP866 splits the alphabet after п: 0x80 to 0xAF hold 48 letters, 0xE0 to 0xEF the other 16.
    EXPECT_EQ(Cp866ToUtf8(Bytes(0x80, 0xAF) + Bytes(0xE0, 0xEF)), kAlphabet);
    EXPECT_EQ(Cp866ToUtf8("\xc9\xcd\xbb\r\n\xc8\xcd\xbc"), "╔═╗\r\n╚═╝");
}

}  // namespace
}  // namespace pluconv
