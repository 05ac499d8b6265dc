#pragma once

#include <string>
#include <string_view>

#include "kit/kit_options.h"
#include "pluconv_kit.h"

// What the kit refuses to read or to replace unless forced, as the tool does.
namespace pluconv::kit {

// A file plainly of another kind than the conversion reads in the options'
// format (a binary PLU file, scale text, a spreadsheet's CSV given as source
// text, a file that is not text). Empty
// when it reads it, or when the file is no regular file to look at first.
std::string KindRefusalOfPath(const char* path, const KitOptions& options);
std::string KindRefusalOfBytes(std::string_view bytes, const KitOptions& options);

// An existing non-empty file that does not look like what the conversion
// writes, which a slip of the arguments would destroy. Empty when there is
// none, or it looks like it.
std::string ReplaceRefusalOf(const char* path, int conversion);

}  // namespace pluconv::kit
