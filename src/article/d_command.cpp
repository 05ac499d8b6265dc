/*
 * Reads which PLUs a D command addresses from its line.
 */
#include "article/d_command.h"

#include "base/scan_format.h"

namespace pluconv {

std::string_view DCommandArgument(std::string_view line) {
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? line : line.substr(colon + 1);
}

DCommand ParseDCommand(std::string_view line) {
    const std::string_view argument = DCommandArgument(line);
    // Compared whole: "D:A" is all PLUs, while "D:AB" goes on to LeadingInteger.
    if (argument == "A" || argument == "a") return {true, 0};
    return {false, LeadingInteger(argument)};
}

}  // namespace pluconv
