#pragma once

#include <CLI/CLI.hpp>
#include <string>

// pluconv(1) in roff, written from the tool's own option definitions, its
// usage, exit statuses and examples, so that the manual cannot drift from
// what the tool takes.
namespace pluconv::cli {

std::string ManualPage(const CLI::App& app, const std::string& version);

}  // namespace pluconv::cli
