/*
 * Describes from-scale-text to AddConversionCommand, with its help, its two file arguments and the
 * kind of file written; the lambda supplies the one converter call that sets it apart.
 */
#include "commands.h"
#include "conversion_command.h"

namespace pluconv::cli {

void AddFromScaleTextCommand(CLI::App& app, int& exitStatus) {
    AddConversionCommand(
        app,
        {"from-scale-text",
         "Convert type-0 scale text back into PLU source text",
         {"SCALETEXT", "type-0 scale text file, - for standard input"},
         {"SOURCE", "PLU source text file to write, - for standard output"},
         FileKind::kSource,
         false},
        [](CPluConverter& converter) { return converter.ConvertScaleTextToSource(); }, exitStatus);
}

}  // namespace pluconv::cli
