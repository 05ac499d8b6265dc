/*
 * Adds the dump command, which shows a binary PLU file, compares two, or checks scale text. The
 * option rules let one of these three modes through, and the callback catches what the rules
 * cannot express before RunDump picks the mode from whichever argument is filled. The code page
 * applies to all three modes, the format to showing a single file.
 */
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "dump.h"

namespace pluconv::cli {
namespace {

struct DumpArguments {
    std::string binary;
    std::vector<std::string> diff;
    std::string scaleText;
    std::string format = "table";
    std::string codePage = "1251";
};

// A name not listed here gives the table, which is also the option's default.
DumpFormat FormatNamed(const std::string& name) {
    if (name == "source") return DumpFormat::kSource;
    if (name == "json") return DumpFormat::kJson;
    if (name == "csv") return DumpFormat::kCsv;
    return DumpFormat::kTable;
}

int RunDump(const DumpArguments& args) {
    const CodePage codePage = args.codePage == "866" ? CodePage::k866 : CodePage::k1251;
    // The option takes exactly two values, so a list that is not empty has both elements.
    if (!args.diff.empty()) return DumpDiff(args.diff[0], args.diff[1], codePage);
    if (!args.scaleText.empty()) return DumpScaleText(args.scaleText, codePage);
    return DumpBinary(args.binary, FormatNamed(args.format), codePage);
}

}  // namespace

void AddDumpCommand(CLI::App& app, int& exitStatus) {
    // Shared with the callback, because the options fill it during parsing, when this function has
    // already returned.
    auto args = std::make_shared<DumpArguments>();
    auto* command = app.add_subcommand(
        "dump", "Show what a binary PLU file holds, compare two, or check type-0 scale text");
    auto* binary =
        command->add_option("BINARY", args->binary, "binary PLU file, - for standard input");
    auto* diff = command
                     ->add_option("--diff", args->diff,
                                  "compare binary PLU file B with A: the articles added, removed "
                                  "and changed, and the commands that differ")
                     ->expected(2)
                     ->type_name("A B");
    auto* scaleText = command
                          ->add_option("--scale-text", args->scaleText,
                                       "check type-0 scale text line by line and show its lines")
                          ->type_name("SCALETEXT");
    auto* format = command
                       ->add_option("--format", args->format,
                                    "how to show BINARY: aligned columns, PLU source text, JSON "
                                    "or CSV")
                       ->check(CLI::IsMember({"table", "source", "json", "csv"}))
                       ->capture_default_str();
    command
        ->add_option("--codepage", args->codePage,
                     "the code page of the scale's texts, shown as UTF-8: 1251 (Windows "
                     "Cyrillic) or 866 (DOS Cyrillic)")
        ->check(CLI::IsMember({"1251", "866"}))
        ->capture_default_str();
    // BINARY, --diff and --scale-text shut each other out, and --format goes with BINARY alone.
    binary->excludes(diff)->excludes(scaleText);
    diff->excludes(scaleText);
    format->excludes(diff)->excludes(scaleText);
    command->callback([args, &exitStatus] {
        // The exclusions forbid giving two modes but not giving none, so that case is caught here.
        // The exception leaves the parse as a usage error, before any file is opened.
        if (args->binary.empty() && args->diff.empty() && args->scaleText.empty())
            throw CLI::ValidationError("dump needs BINARY, --diff A B or --scale-text SCALETEXT");
        // Standard input can be read through just once, so it cannot serve as both files.
        if (args->diff.size() == 2 && args->diff[0] == "-" && args->diff[1] == "-")
            throw CLI::ValidationError("--diff: standard input can be only one of A and B");
        exitStatus = RunDump(*args);
    });
}

}  // namespace pluconv::cli
