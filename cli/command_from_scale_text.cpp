#include <string>

#include "commands.h"
#include "frame/plu_converter.h"

namespace pluconv::cli {

void AddFromScaleTextCommand(CLI::App& app, int& exitStatus) {
    auto* command = app.add_subcommand("from-scale-text",
                                       "Convert type-0 scale text back into PLU source text");
    auto scaleText = std::make_shared<std::string>();
    auto source = std::make_shared<std::string>();
    command->add_option("SCALETEXT", *scaleText, "type-0 scale text file")->required();
    command->add_option("SOURCE", *source, "PLU source text file to write")->required();
    command->callback([scaleText, source, &exitStatus] {
        CPluConverter converter;
        converter.SetInputPath(scaleText->c_str());
        converter.SetOutputPath(source->c_str());
        exitStatus = converter.ConvertScaleTextToSource();
    });
}

}  // namespace pluconv::cli
