#pragma once

#include <string_view>

#include "frame/output_file.h"

namespace pluconv {

// Lines end in CR LF on every platform: the files are a format of their own,
// not text of the platform.
constexpr std::string_view kLineEnd = "\r\n";

inline void WriteLine(OutputFile& out, std::string_view line) {
    out.Write(line);
    out.Write(kLineEnd);
}

}  // namespace pluconv
