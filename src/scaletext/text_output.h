#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "binary/fixed_width.h"
#include "frame/output_file.h"
#include "scaletext/scale_text_layout.h"

namespace pluconv {

// Lines end in CR LF on every platform: the files are a format of their own,
// not text of the platform.
constexpr std::string_view kLineEnd = "\r\n";

inline void WriteLine(OutputFile& out, std::string_view line) {
    out.Write(line);
    out.Write(kLineEnd);
}

// The two lines of an article, new in one stretch of the output's buffer,
// each a copy of its template and its line end, for fields to be written
// over in place; both stay valid until the next write.
struct FixedLinePair {
    FixedLine first;
    FixedLine second;
};
inline FixedLinePair NewFixedLinePair(OutputFile& out, std::string_view first,
                                      std::string_view second) {
    const std::size_t firstSize = first.size() + kLineEnd.size();
    char* const at = out.Extend(firstSize + second.size() + kLineEnd.size());
    std::memcpy(at, first.data(), first.size());
    std::memcpy(at + first.size(), kLineEnd.data(), kLineEnd.size());
    std::memcpy(at + firstSize, second.data(), second.size());
    std::memcpy(at + firstSize + second.size(), kLineEnd.data(), kLineEnd.size());
    return {FixedLine({at, first.size()}), FixedLine({at + firstSize, second.size()})};
}

// An article's 207 and 208 lines from their templates, each with its PLU
// number, which is written once and copied.
inline FixedLinePair NewArticleLines(OutputFile& out, std::string_view line207,
                                     std::string_view line208, std::int32_t pluno) {
    const FixedLinePair lines = NewFixedLinePair(out, line207, line208);
    const std::span<char, kPluno.width> number = lines.first.At<kPluno>();
    PutNumber(number, pluno);
    std::copy(number.begin(), number.end(), lines.second.At<kPluno>().begin());
    return lines;
}

}  // namespace pluconv
