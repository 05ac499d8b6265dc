/*
 * Describes to-binary to AddConversionCommand, with its help, its two file arguments and the kind
 * of file written; the lambda supplies the converter call to run.
 */
#include "commands.h"
#include "conversion_command.h"

namespace pluconv::cli {

void AddToBinaryCommand(CLI::App& app, int& exitStatus) {
    AddConversionCommand(
        app,
        {"to-binary",
         "Convert PLU source text into a binary PLU file",
         {"SOURCE", "PLU source text file, - for standard input"},
         {"BINARY", "binary PLU file to write, - for standard output"},
         FileKind::kBinary,
         true},
        [](CPluConverter& converter) { return converter.ConvertToBinary(0); }, exitStatus);
}

}  // namespace pluconv::cli
