#pragma once

#include <CLI/CLI.hpp>

// Each sub-command of the tool lives in a file of its own and registers
// itself here; what it returns becomes the tool's exit status.
namespace pluconv::cli {

void AddToBinaryCommand(CLI::App& app, int& exitStatus);
void AddToScaleTextCommand(CLI::App& app, int& exitStatus);
void AddFromScaleTextCommand(CLI::App& app, int& exitStatus);
void AddCheckCommand(CLI::App& app, int& exitStatus);
void AddDumpCommand(CLI::App& app, int& exitStatus);

}  // namespace pluconv::cli
