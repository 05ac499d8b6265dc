#include <string>

#include "commands.h"
#include "frame/plu_converter.h"

namespace pluconv::cli {

void AddToScaleTextCommand(CLI::App& app, int& exitStatus) {
    auto* command = app.add_subcommand("to-scale-text", "Convert PLU source text into scale text");
    auto scaleType = std::make_shared<int>(0);
    auto source = std::make_shared<std::string>();
    auto scaleText = std::make_shared<std::string>();
    // Any number is taken: the conversion itself refuses the types it lacks.
    command->add_option("--type", *scaleType, "scale type, 0 or 1")->required();
    command->add_option("SOURCE", *source, "PLU source text file")->required();
    command->add_option("SCALETEXT", *scaleText, "scale text file to write")->required();
    command->callback([scaleType, source, scaleText, &exitStatus] {
        CPluConverter converter;
        converter.SetInputPath(source->c_str());
        converter.SetOutputPath(scaleText->c_str());
        exitStatus = converter.ConvertToScaleText(*scaleType);
    });
}

}  // namespace pluconv::cli
