#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace pluconv::cli {

// Adds an option that takes a scale type as a decimal integer, written as
// such: "", "0x1" and " 1" are usage errors. Any integer is taken, however
// large: the conversion itself refuses the types it lacks.
CLI::Option* AddScaleTypeOption(CLI::App& command, const std::string& name, std::string& text,
                                const std::string& description);

// The integer a checked option holds, saturated to int.
int ScaleTypeOf(const std::string& text);

}  // namespace pluconv::cli
