/*
 * Words a problem found in a binary file as one line, and makes raw bytes printable for such
 * messages.
 */
#include "base/binary_issue.h"

namespace pluconv {

std::string BinaryIssue::Message() const {
    return "offset " + std::to_string(offset) + ": " + field + ": expected " + expected +
           ", found " + found;
}

std::string QuotedBytes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : bytes) {
        // Unsigned, so that the shift below gives an index of 0 to 15 even for bytes from 0x80 up.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out + '"';
}

}  // namespace pluconv
