#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// "Did you mean": the name a mistyped word was most likely meant to be.
namespace pluconv::cli {

// The candidate within two typing slips (a letter left out, added, changed
// or two swapped) of WORD, the closest first; none when no candidate is that
// close, or two are equally close.
std::optional<std::string> ClosestName(std::string_view word,
                                       std::span<const std::string> candidates);

// The first word of ARGS (what follows the sub-command) that looks like an
// option and names none of COMMAND's, skipping the values of the options it
// knows and stopping at "--".
std::optional<std::string> FirstUnknownOption(const CLI::App& command,
                                              std::span<const std::string> args);

// Every name of COMMAND's options that a user types: "-q", "--quiet", ...
std::vector<std::string> OptionNames(const CLI::App& command);

}  // namespace pluconv::cli
