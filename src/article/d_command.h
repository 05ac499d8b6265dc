#pragma once

#include <cstdint>
#include <string_view>

namespace pluconv {

// A D command addresses all PLUs or one PLU number.
struct DCommand {
    bool allPlus;
    std::int32_t pluNumber;  // 0 when allPlus
};

// The argument is what follows the first ":" of the line, or the whole line
// without one; "A" or "a", exactly, is all PLUs, anything else a number read
// as atoi reads it.
DCommand ParseDCommand(std::string_view line);
std::string_view DCommandArgument(std::string_view line);

}  // namespace pluconv
