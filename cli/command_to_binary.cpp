#include <string>

#include "commands.h"
#include "frame/plu_converter.h"

namespace pluconv::cli {

void AddToBinaryCommand(CLI::App& app, int& exitStatus) {
    auto* command =
        app.add_subcommand("to-binary", "Convert PLU source text into a binary PLU file");
    auto source = std::make_shared<std::string>();
    auto binary = std::make_shared<std::string>();
    command->add_option("SOURCE", *source, "PLU source text file")->required();
    command->add_option("BINARY", *binary, "binary PLU file to write")->required();
    command->callback([source, binary, &exitStatus] {
        CPluConverter converter;
        converter.SetInputPath(source->c_str());
        converter.SetOutputPath(binary->c_str());
        exitStatus = converter.ConvertToBinary(0);
    });
}

}  // namespace pluconv::cli
