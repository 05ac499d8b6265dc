/*
 * Turns single-byte Cyrillic text into UTF-8. Both code pages share one loop, which keeps bytes
 * below 0x80 and looks up the others in the page's table, at the byte less 0x80.
 */
#include "base/code_page_tables.h"
#include "base/code_pages.h"

namespace pluconv {
namespace {

// Every character of these code pages lies in the Basic Multilingual Plane: three bytes at most.
void AppendUtf8(std::string& out, char16_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+0410 gives 0xD0 0x90: its high bits 0x10 in the lead byte, its low six bits 0x10 in
        // the next.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUtf8(std::string_view text, const UpperHalf& upperHalf) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        // Where char is signed, 0xC0 would be negative and pass for ASCII without this cast.
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(out, byte < 0x80 ? char16_t{byte} : upperHalf[byte - 0x80u]);
    }
    return out;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view text) {
    return ToUtf8(text, kCp1251UpperHalf);
}

std::string Cp866ToUtf8(std::string_view text) {
    return ToUtf8(text, kCp866UpperHalf);
}

std::string ToUtf8(std::string_view text, CodePage codePage) {
    return codePage == CodePage::k866 ? Cp866ToUtf8(text) : Cp1251ToUtf8(text);
}

}  // namespace pluconv
