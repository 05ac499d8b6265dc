#include "conversion_command.h"

#include <memory>
#include <string>

namespace pluconv::cli {

CLI::App* AddConversionCommand(CLI::App& app, const char* name, const char* description,
                               FileArgument input, FileArgument output,
                               std::function<int(CPluConverter&)> convert, int& exitStatus) {
    auto* command = app.add_subcommand(name, description);
    auto inputPath = std::make_shared<std::string>();
    auto outputPath = std::make_shared<std::string>();
    command->add_option(input.name, *inputPath, input.description)->required();
    command->add_option(output.name, *outputPath, output.description)->required();
    command->callback([inputPath, outputPath, convert = std::move(convert), &exitStatus] {
        CPluConverter converter;
        converter.SetInputPath(inputPath->c_str());
        converter.SetOutputPath(outputPath->c_str());
        exitStatus = convert(converter);
    });
    return command;
}

}  // namespace pluconv::cli
