#pragma once

#include <CLI/CLI.hpp>
#include <string>

// --help as a person writes it: an option's value as its type name says
// ("--encoding windows-1251|utf-8", "--diff A B"), its default after its
// description, and none of CLI11's own words for types and counts.
namespace pluconv::cli {

class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
};

// The value an option takes as a person writes it, "" for a flag or a
// positional argument.
std::string ValueText(const CLI::Option& option);

}  // namespace pluconv::cli
