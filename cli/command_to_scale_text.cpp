#include <memory>

#include "commands.h"
#include "conversion_command.h"

namespace pluconv::cli {

void AddToScaleTextCommand(CLI::App& app, int& exitStatus) {
    auto scaleType = std::make_shared<int>(0);
    auto* command = AddConversionCommand(
        app, "to-scale-text", "Convert PLU source text into scale text",
        {"SOURCE", "PLU source text file"}, {"SCALETEXT", "scale text file to write"},
        [scaleType](CPluConverter& converter) { return converter.ConvertToScaleText(*scaleType); },
        exitStatus);
    // Any number is taken: the conversion itself refuses the types it lacks.
    command->add_option("--type", *scaleType, "scale type, 0 or 1")->required();
}

}  // namespace pluconv::cli
