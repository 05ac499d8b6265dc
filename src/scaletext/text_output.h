#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "base/fixed_width.h"
#include "base/printf_columns.h"
#include "io/output_file.h"
#include "scaletext/scale_text_layout.h"

namespace pluconv {

inline void WriteLine(OutputFile& out, std::string_view line) {
    out.Write(line);
    out.Write(kLineEnd);
}

// The two lines of an article, new in one stretch of the output's buffer:
// copies of their templates and line ends, each with the PLU number, which
// is written once and copied, for the other fields to be written over in
// place. Both stay valid until the next write.
struct FixedLinePair {
    FixedLine first;
    FixedLine second;
};
inline FixedLinePair NewArticleLines(OutputFile& out, std::string_view line207,
                                     std::string_view line208, std::int32_t pluno) {
    const std::size_t firstSize = line207.size() + kLineEnd.size();
    char* const at = out.Extend(firstSize + line208.size() + kLineEnd.size());
    std::memcpy(at, line207.data(), line207.size());
    std::memcpy(at + line207.size(), kLineEnd.data(), kLineEnd.size());
    std::memcpy(at + firstSize, line208.data(), line208.size());
    std::memcpy(at + firstSize + line208.size(), kLineEnd.data(), kLineEnd.size());
    const FixedLinePair lines{FixedLine({at, line207.size()}),
                              FixedLine({at + firstSize, line208.size()})};
    const std::span<char, kPluno.width> number = lines.first.At<kPluno>();
    PutNumber(number, pluno);
    std::copy(number.begin(), number.end(), lines.second.At<kPluno>().begin());
    return lines;
}

}  // namespace pluconv
