#pragma once

#include <span>
#include <string>
#include <string_view>

// What the tool says of itself beside its options: the short usage of each
// sub-command, the exit statuses and the examples, shown by --help and by
// the manual alike.
namespace pluconv::cli {

struct UsageLine {
    const char* command;  // the sub-command it shows, or "" for the tool's own
    const char* arguments;
};

struct ExitStatus {
    int code;
    const char* meaning;  // lines after the first go under it, indented, in --help
};

struct Example {
    const char* commandLine;
};

std::span<const UsageLine> UsageLines();
std::span<const ExitStatus> ExitStatuses();
std::span<const Example> Examples();

// "usage: pluconv ..." with one line for each sub-command's form, or only
// those of COMMAND when it is given.
std::string ShortUsage(std::string_view command = {});

// The exit statuses and the examples as --help ends with them.
std::string HelpFooter();

}  // namespace pluconv::cli
