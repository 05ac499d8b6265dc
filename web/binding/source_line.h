#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pluconv::web {

// Line `number` (from 1) of a text file, as the conversions read it, for
// showing where a diagnostic points; none past the end or when the file
// cannot be read.
std::optional<std::string> SourceLineAt(const std::string& path, std::uint64_t number);

}  // namespace pluconv::web
