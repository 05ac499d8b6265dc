#pragma once

#include <CLI/CLI.hpp>
#include <functional>

#include "frame/plu_converter.h"

namespace pluconv::cli {

struct FileArgument {
    const char* name;
    const char* description;
};

// A sub-command that reads one file and writes another: `convert` runs on a
// converter holding both paths, and its result becomes the exit status.
CLI::App* AddConversionCommand(CLI::App& app, const char* name, const char* description,
                               FileArgument input, FileArgument output,
                               std::function<int(CPluConverter&)> convert, int& exitStatus);

}  // namespace pluconv::cli
