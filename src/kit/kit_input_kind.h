#pragma once

#include <string>
#include <string_view>

#include "pluconv_kit.h"

namespace pluconv::kit {

// Why a conversion refuses its input, as the tool does: a file plainly of
// another kind than the conversion reads (a binary PLU file, scale text,
// a spreadsheet's CSV, a file that is not text). Empty when it reads it, or
// when the file is no regular file to look at first.
std::string KindRefusalOfPath(const char* path, int conversion);
std::string KindRefusalOfBytes(std::string_view bytes, int conversion);

}  // namespace pluconv::kit
