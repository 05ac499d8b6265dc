#include "base/line_encoding.h"

#include <cstdint>
#include <cstring>

namespace pluconv {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080;

std::uint64_t WordAt(std::string_view line, std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + at, sizeof word);
    return word;
}

// Eight bytes at a time, the last eight over what was looked at: nearly
// every line of a source is ASCII, and every line is asked until one is not.
bool IsAscii(std::string_view line) {
    if (line.size() < 8) {
        unsigned high = 0;
        for (const char c : line) high |= static_cast<unsigned char>(c);
        return high < 0x80;
    }
    std::uint64_t high = WordAt(line, line.size() - 8);
    for (std::size_t at = 0; at + 8 < line.size(); at += 8) high |= WordAt(line, at);
    return (high & kHighBits) == 0;
}

std::size_t FirstHighByte(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && static_cast<unsigned char>(line[at]) < 0x80) ++at;
    return at;
}

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t SequenceAt(std::string_view line, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(line[at + i]); };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80;  // the least and most the second byte may be
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > line.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

LineEncodingFound EncodingOfLine(std::string_view line) {
    if (IsAscii(line)) return {LineEncoding::kAscii, line.size()};
    const std::size_t first = FirstHighByte(line);
    for (std::size_t at = first; at < line.size();) {
        if (static_cast<unsigned char>(line[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = SequenceAt(line, at);
        if (length == 0) return {LineEncoding::kNotUtf8, first};
        at += length;
    }
    return {LineEncoding::kUtf8, first};
}

}  // namespace pluconv
