/*
 * Adds to-scale-text through AddConversionCommand, with a required --type that both lambdas read
 * once parsing has filled it.
 */
#include <memory>

#include "commands.h"
#include "conversion_command.h"
#include "scale_type_option.h"

namespace pluconv::cli {

void AddToScaleTextCommand(CLI::App& app, int& exitStatus) {
    // Shared ownership keeps the string alive for the option and the lambdas after this function
    // returns.
    auto scaleType = std::make_shared<std::string>();
    auto* command = AddConversionCommand(
        app,
        {"to-scale-text",
         "Convert PLU source text into scale text",
         {"SOURCE", "PLU source text file, - for standard input"},
         {"SCALETEXT", "scale text file to write, - for standard output"},
         FileKind::kScaleText,
         true},
        [scaleType](CPluConverter& converter) {
            return converter.ConvertToScaleText(ScaleTypeOf(*scaleType));
        },
        exitStatus,
        // A type the conversion lacks is told before any file is touched.
        [scaleType]() -> std::optional<int> {
            const int type = ScaleTypeOf(*scaleType);
            // No value lets the conversion go ahead; for another type, such as 2, a converter
            // without paths supplies the status.
            if (type == 0 || type == 1) return std::nullopt;
            return CPluConverter().ConvertToScaleText(type);
        });
    AddScaleTypeOption(*command, "--type", *scaleType, "scale type, 0 or 1")->required();
}

}  // namespace pluconv::cli
