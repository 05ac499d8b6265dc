#pragma once

#include <string>
#include <string_view>

namespace pluconv {

// How findings show bytes. Printable ASCII stands as itself and every other
// byte as \xHH. Text a line holds is single-quoted with upper-case hex
// ('\xE9'), as the source findings always showed it; bytes of a file's
// fixed layout are double-quoted with lower-case hex ("PK\x03"), as the
// file findings always did.

// One byte of a line: 'A', ' ', '\t', '\r', '\xE9'.
std::string QuotedByte(char c);

// The first 40 bytes of a line's text, escaped as QuotedByte does but not
// quoted, and "..." after a longer text.
std::string Printable(std::string_view text);

// Bytes of a file's layout, double-quoted; '"' and '\' are escaped too.
std::string QuotedBytes(std::string_view bytes);

}  // namespace pluconv
