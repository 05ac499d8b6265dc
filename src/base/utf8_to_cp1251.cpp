#include <algorithm>
#include <array>
#include <optional>

#include "base/code_page_tables.h"
#include "base/code_pages.h"

namespace pluconv {
namespace {

struct Cp1251Entry {
    char16_t codePoint;
    unsigned char byte;
};

constexpr std::size_t kScatteredBytes = kCp1251AlphabetByte - 0x80u;
constexpr auto kScatteredCount = static_cast<std::size_t>(
    std::count_if(kCp1251UpperHalf.begin(), kCp1251UpperHalf.begin() + kScatteredBytes,
                  [](char16_t cp) { return cp != kReplacementCharacter; }));

// The characters of bytes 0x80-0xBF sorted by code point for a binary search; the alphabet
// needs none.
constexpr std::array<Cp1251Entry, kScatteredCount> kScatteredByCodePoint = [] {
    std::array<Cp1251Entry, kScatteredCount> entries{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < kScatteredBytes; ++i) {
        if (kCp1251UpperHalf[i] == kReplacementCharacter) continue;
        entries[count++] = {kCp1251UpperHalf[i], static_cast<unsigned char>(0x80 + i)};
    }
    std::sort(entries.begin(), entries.end(),
              [](Cp1251Entry a, Cp1251Entry b) { return a.codePoint < b.codePoint; });
    return entries;
}();

// The lookup below relies on the alphabet being one run and on no character having two bytes.
constexpr bool LookupMatchesTable() {
    for (std::size_t i = kScatteredBytes; i < kCp1251UpperHalf.size(); ++i)
        if (kCp1251UpperHalf[i] != kCp1251AlphabetFirst + (i - kScatteredBytes)) return false;
    if (kCp1251UpperHalf.back() != kCp1251AlphabetLast) return false;
    for (std::size_t i = 0; i < kScatteredCount; ++i) {
        const char16_t cp = kScatteredByCodePoint[i].codePoint;
        if (cp < 0x80 || (cp >= kCp1251AlphabetFirst && cp <= kCp1251AlphabetLast)) return false;
        if (i > 0 && kScatteredByCodePoint[i - 1].codePoint == cp) return false;
    }
    return true;
}
static_assert(LookupMatchesTable());

std::optional<char> Cp1251ByteOf(char32_t cp) {
    if (cp >= kCp1251AlphabetFirst && cp <= kCp1251AlphabetLast)
        return static_cast<char>(kCp1251AlphabetByte + (cp - kCp1251AlphabetFirst));
    const auto entry =
        std::lower_bound(kScatteredByCodePoint.begin(), kScatteredByCodePoint.end(), cp,
                         [](Cp1251Entry e, char32_t wanted) { return e.codePoint < wanted; });
    if (entry == kScatteredByCodePoint.end() || entry->codePoint != cp) return std::nullopt;
    return static_cast<char>(entry->byte);
}

struct Utf8Sequence {
    std::size_t length;  // of the character, or of the maximal subpart when invalid
    bool valid;
    char32_t codePoint;
};

// The well-formed sequences as Unicode tabulates them: the lead byte gives the length and the
// range of the second byte, which is what rules out overlong forms, surrogates and code points
// above U+10FFFF; every later byte is 0x80-0xBF. An invalid sequence ends at the first byte that
// cannot continue it.
Utf8Sequence DecodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t cp = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return {1, false, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i == text.size()) return {i, false, 0};
        const auto next = static_cast<unsigned char>(text[at + i]);
        const unsigned char low = i == 1 ? secondLow : 0x80, high = i == 1 ? secondHigh : 0xBF;
        if (next < low || next > high) return {i, false, 0};
        cp = (cp << 6) | (next & 0x3Fu);
    }
    return {length, true, cp};
}

std::size_t AsciiRunLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80) ++length;
    return length;
}

}  // namespace

std::size_t Utf8ToCp1251(std::string_view utf8, std::string& out,
                         std::vector<EncodingProblem>* problems) {
    std::size_t substitutions = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        if (const std::size_t run = AsciiRunLength(utf8.substr(at)); run > 0) {
            out.append(utf8, at, run);
            at += run;
            continue;
        }
        const Utf8Sequence sequence = DecodeAt(utf8, at);
        const std::optional<char> byte =
            sequence.valid ? Cp1251ByteOf(sequence.codePoint) : std::nullopt;
        if (byte) {
            out += *byte;
        } else {
            out += '?';
            ++substitutions;
            if (problems) problems->push_back({at, sequence.length, sequence.codePoint});
        }
        at += sequence.length;
    }
    return substitutions;
}

}  // namespace pluconv
