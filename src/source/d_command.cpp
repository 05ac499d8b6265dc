/*
 * Turns the text after the first colon, or the whole line without one, into an A flag or a leading
 * integer.
 */
#include "source/d_command.h"

#include "source/scan_format.h"

namespace pluconv {

DCommand ParseDCommand(std::string_view line) {
    const std::size_t colon = line.find(':');
    const std::string_view argument =
        colon == std::string_view::npos ? line : line.substr(colon + 1);
    if (argument == "A" || argument == "a") return {true, 0};
    return {false, LeadingInteger(argument)};
}

}  // namespace pluconv
