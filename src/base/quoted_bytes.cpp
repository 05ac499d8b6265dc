/*
 * Turns raw bytes into printable ASCII by two rules over one printable test and one hex writer:
 * line text names tab and carriage return, while layout bytes have them in hex too.
 */
#include "base/quoted_bytes.h"

#include "base/digits.h"

namespace pluconv {
namespace {

bool IsPrintableAscii(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F;
}

void AppendHexEscape(std::string& out, unsigned char byte, const char* digits) {
    out += "\\x";
    // High half first: 0xE9 takes digits[14], then digits[9]. The byte must be unsigned, since a
    // negative one would index before the table.
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

constexpr char kUpperHex[] = "0123456789ABCDEF";

// A line's byte, escaped the way QuotedByte shows it, without the quotes.
void AppendLineByte(std::string& out, char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
        out += "\\t";
    } else if (c == '\r') {
        out += "\\r";
    } else if (IsPrintableAscii(byte)) {
        out += c;
    } else {
        AppendHexEscape(out, byte, kUpperHex);
    }
}

}  // namespace

std::string QuotedByte(char c) {
    std::string out = "'";
    AppendLineByte(out, c);
    return out + '\'';
}

std::string Printable(std::string_view text) {
    constexpr std::size_t kShown = 40;
    const std::string_view shown = text.substr(0, kShown);
    // Most are printable as they stand: one copy.
    bool plain = true;
    for (const char c : shown) plain &= IsPrintableAscii(static_cast<unsigned char>(c));
    std::string out;
    if (plain)
        out = shown;
    else
        for (const char c : shown) AppendLineByte(out, c);
    // Tests the whole text, not the escaped output: 40 bytes get no dots, 41 do.
    if (text.size() > kShown) out += "...";
    return out;
}

std::string QuotedBytes(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // A quote inside becomes \x22, so a bare one can only be the closing quote.
        if (IsPrintableAscii(byte) && c != '"' && c != '\\')
            out += c;
        else
            AppendHexEscape(out, byte, kHexDigits);
    }
    return out + '"';
}

}  // namespace pluconv
