#pragma once

#include <string>
#include <string_view>

#include "io/conversion_options.h"

namespace pluconv {

// The PLU source line that a type-0 207 line (107 characters) stands
// for, printed as "%6d,%13s,%2d,%7.2f,%2d,%3d,%d,%3d,%3d,%8.3f,%d,%d,%d,%s"
// prints it: the fields in source order, the item code as its characters
// stand, field10 unscaled, the three flag bits as 0 or 1, the text trimmed.
// Decimal fields are read as atoi reads them, saturated to 32 bits. The
// bytes copied, the text and the item code's columns, are written as UTF-8
// when the source is to be UTF-8. Built in `buffer`, kept from line to line
// so that it is sized once; the line stays valid until the next call. A
// line of another length gives an empty one.
std::string_view SourceLineFromType0(std::string_view line207, std::string& buffer,
                                     SourceEncoding encoding = SourceEncoding::kBytes);

}  // namespace pluconv
