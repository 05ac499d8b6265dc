#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "convert/plu_converter.h"
#include "target_guard.h"

namespace pluconv::cli {

struct FileArgument {
    const char* name;
    const char* description;
};

struct ConversionCommand {
    const char* name;
    const char* description;
    FileArgument input;
    FileArgument output;
    FileKind outputKind;
    bool inputIsSource;  // PLU source text in, rather than scale text
};

// The options every conversion takes.
struct ConversionFlags {
    bool quiet = false;
    bool strict = false;
    bool force = false;
    std::string encoding = "windows-1251";
};

// Adds --encoding to a command; gives the library's form of the choice.
void AddEncodingOption(CLI::App& command, std::string& encoding);
SourceEncoding EncodingNamed(const std::string& name);

// The name a message uses for a path: "-" is a standard stream, and an
// empty path shows as ''.
std::string DisplayName(const std::string& path, bool isInput);

// A sub-command that reads one file and writes another: `convert` runs on a
// converter holding both paths, with the tool's diagnostics attached, and
// its result becomes the exit status.
// `refuseArguments`, when given, runs before any file is looked at and
// gives an exit status when the arguments name no conversion.
CLI::App* AddConversionCommand(CLI::App& app, const ConversionCommand& command,
                               std::function<int(CPluConverter&)> convert, int& exitStatus,
                               std::function<std::optional<int>()> refuseArguments = {});

}  // namespace pluconv::cli
