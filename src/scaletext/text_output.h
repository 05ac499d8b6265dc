#pragma once

#include <cstring>
#include <string_view>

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

// A new line in the output's buffer, a copy of `lineTemplate` and its line
// end, for fields to be written over in place.
inline FixedLine NewFixedLine(OutputFile& out, std::string_view lineTemplate) {
    char* const at = out.Extend(lineTemplate.size() + kLineEnd.size());
    std::memcpy(at, lineTemplate.data(), lineTemplate.size());
    std::memcpy(at + lineTemplate.size(), kLineEnd.data(), kLineEnd.size());
    return FixedLine({at, lineTemplate.size()});
}

}  // namespace pluconv
