#include <CLI/CLI.hpp>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "console.h"
#include "convert/module_state.h"
#include "pluconv.h"
#include "standard_output.h"
#if defined(_WIN32)
#include "win32/wide_text.h"
#endif

// The tool's usage, its options as CLI11 parses them, and the dispatch to the
// sub-commands (convert_commands.cpp, dump/dump_command.cpp).
namespace {

using namespace pluconv::cli;

constexpr const char* kUsage =
    "usage: pluconv to-binary SOURCE BINARY\n"
    "       pluconv to-scale-text --type 0|1 SOURCE SCALETEXT\n"
    "       pluconv from-scale-text SCALETEXT SOURCE\n"
    "       pluconv import SPREADSHEET SOURCE\n"
    "       pluconv check SOURCE [--for binary|0|1]\n"
    "       pluconv dump BINARY [--format table|source|json|csv] [--codepage 1251|866]\n"
    "       pluconv dump BINARY --format spreadsheet [--separator ,|;|tab] [--decimal-comma] "
    "[--bom]\n"
    "       pluconv dump --diff A B | --scale-text SCALETEXT [--codepage 1251|866]\n"
    "       pluconv --help | --version\n";

constexpr const char* kFooter =
    "Exit status:\n"
    "  0   done\n"
    "  1   a file failed (cannot be opened, read or written), or the tool refused to\n"
    "      touch it (the same file twice, a binary file as source, a file of another kind\n"
    "      as output), or a spreadsheet cannot be converted (no pluno or price column,\n"
    "      an unclosed quote, an item code in scientific notation)\n"
    "  2   a scale type other than 0 or 1, given to --type or check --for\n"
    "  3   check reported a warning or an error, --strict met a warning, a conversion\n"
    "      gave nothing from an input of something, or dump found a fault (or, with\n"
    "      --format source, a record that no source line gives back)\n"
    "  4   dump --diff found differences\n"
    "  64  a usage error\n"
    "\n"
    "Examples:\n"
    "  pluconv to-binary articles.txt articles.plu\n"
    "  pluconv to-scale-text --type 0 articles.txt articles.scale.txt\n"
    "  pluconv from-scale-text articles.scale.txt articles.back.txt\n"
    "  pluconv check articles.txt --for 1\n"
    "  pluconv to-binary --from csv articles.csv articles.plu\n"
    "  pluconv dump articles.plu --format spreadsheet --separator ';' --decimal-comma --bom "
    "> articles.csv\n"
    "  pluconv dump articles.plu --format csv > articles.csv\n"
    "  pluconv dump --diff old.plu new.plu\n";

constexpr const char* kCommands[] = {"to-binary", "to-scale-text", "from-scale-text",
                                     "import",    "check",         "dump"};

// A console tool shows the library's message on standard error, on every
// platform, rather than in a window.
constexpr pluconv::ModuleState kConsole{&ShowMessageOnConsole, nullptr};

bool IsCommand(const char* word) {
    for (const char* name : kCommands)
        if (std::strcmp(word, name) == 0) return true;
    return false;
}

int UsageError(const std::string& what) {
    WriteError("pluconv: " + what + "\n" + kUsage);
    return kExitUsage;
}

bool IsDecimalInteger(const std::string& text) {
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    return text.size() > digits &&
           text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// An option that takes a scale type as a decimal integer, written as such:
// "", "0x1" and " 1" are usage errors. Any integer is taken, however large:
// the conversion itself refuses the types it lacks.
CLI::Option* AddScaleTypeOption(CLI::App& command, const std::string& name, std::string& text,
                                const std::string& description) {
    return command.add_option(name, text, description)
        ->check(CLI::Validator(
            [](const std::string& value) {
                return IsDecimalInteger(value) ? std::string()
                                               : "not a decimal integer: '" + value + "'";
            },
            "INTEGER"));
}

// A forward conversion reads its source's texts as `auto` finds them; the
// read-back writes Windows-1251 unless told otherwise.
CLI::Option* AddEncodingOption(CLI::App& command, std::string& encoding, bool forward) {
    if (!forward) {
        return command
            .add_option("--encoding", encoding,
                        "how the texts written are encoded: windows-1251 (the scale's bytes, as "
                        "they stand) or utf-8")
            ->check(CLI::IsMember({"windows-1251", "utf-8"}))
            ->capture_default_str();
    }
    encoding = "auto";
    return command
        .add_option("--encoding", encoding,
                    "how the source's texts are written: auto (UTF-8 when the first line with a "
                    "byte above 0x7F is UTF-8, else the bytes as they stand; a spreadsheet's are "
                    "found from its cells), windows-1251 (the scale's bytes, as they stand) or "
                    "utf-8 (converted for the scale)")
        ->check(CLI::IsMember({"auto", "windows-1251", "utf-8"}))
        ->capture_default_str();
}

// --separator and --decimal-comma, for reading and for writing a spreadsheet.
void AddDialectOptions(CLI::App& command, std::string& separator, bool& decimalComma) {
    command
        .add_option("--separator", separator,
                    "the spreadsheet's separator: ',', ';' or tab (read: found from the file "
                    "when not given)")
        ->check(CLI::IsMember({",", ";", "tab"}));
    command.add_flag("--decimal-comma", decimalComma,
                     "a comma for the decimal point in price and field10 (read: also whenever "
                     "the separator is not ',')");
}

// An encoding named by the user; `auto` leaves a spreadsheet's to be found
// from its cells, as no --encoding does.
bool EncodingGiven(const CLI::Option& encoding) {
    return encoding.count() > 0 && encoding.as<std::string>() != "auto";
}

// --from and the spreadsheet's dialect, and whether --encoding was given.
void AddInputFormatOptions(CLI::App& command, CLI::Option* encoding, InputFormatArguments& format) {
    command
        .add_option("--from", format.from,
                    "what the input is: source (PLU source text) or csv (a spreadsheet's CSV); "
                    "by default csv for a file that is plainly a spreadsheet, else source")
        ->check(CLI::IsMember({"source", "csv"}));
    AddDialectOptions(command, format.separator, format.decimalComma);
    command.parse_complete_callback(
        [encoding, &format] { format.encodingGiven = EncodingGiven(*encoding); });
}

struct FileArgument {
    const char* name;
    const char* description;
};

struct ConversionCommand {
    Conversion conversion;
    const char* name;
    const char* description;
    FileArgument input;
    FileArgument output;
};

constexpr ConversionCommand kConversions[] = {
    {Conversion::kToBinary,
     "to-binary",
     "Convert PLU source text into a binary PLU file",
     {"SOURCE", "PLU source text file, - for standard input"},
     {"BINARY", "binary PLU file to write, - for standard output"}},
    {Conversion::kToScaleText,
     "to-scale-text",
     "Convert PLU source text into scale text",
     {"SOURCE", "PLU source text file, - for standard input"},
     {"SCALETEXT", "scale text file to write, - for standard output"}},
    {Conversion::kImport,
     "import",
     "Convert a spreadsheet's CSV into PLU source text",
     {"SPREADSHEET", "CSV file with a header row, - for standard input"},
     {"SOURCE", "PLU source text file to write, - for standard output"}},
    {Conversion::kFromScaleText,
     "from-scale-text",
     "Convert type-0 scale text back into PLU source text",
     {"SCALETEXT", "type-0 scale text file, - for standard input"},
     {"SOURCE", "PLU source text file to write, - for standard output"}},
};

void AddConversionCommand(CLI::App& app, const ConversionCommand& conversion, int& exitStatus) {
    auto* command = app.add_subcommand(conversion.name, conversion.description);
    auto args = std::make_shared<ConversionArguments>();
    command->add_option(conversion.input.name, args->input, conversion.input.description)
        ->required();
    command->add_option(conversion.output.name, args->output, conversion.output.description)
        ->required();
    command->add_flag("-q,--quiet", args->quiet, "show errors only, no warnings or notes");
    command->add_flag("--strict", args->strict,
                      "treat any warning as a failure: exit 3 and write no output file");
    command->add_flag("--force", args->force,
                      "convert a binary PLU file given as source, and replace an existing file "
                      "that is not of the kind written");
    command->add_flag("-v,--verbose", args->verbose,
                      "say what was converted even when standard error is not a terminal");
    command->add_flag("--allow-empty", args->allowEmpty,
                      "write the output even when an input of something gives no record or line");
    CLI::Option* encoding = AddEncodingOption(*command, args->encoding,
                                              conversion.conversion != Conversion::kFromScaleText);
    if (conversion.conversion == Conversion::kImport) {
        args->format.from = "csv";
        AddDialectOptions(*command, args->format.separator, args->format.decimalComma);
        command->parse_complete_callback(
            [encoding, args] { args->format.encodingGiven = EncodingGiven(*encoding); });
    } else if (conversion.conversion != Conversion::kFromScaleText) {
        AddInputFormatOptions(*command, encoding, args->format);
    }
    if (conversion.conversion == Conversion::kToScaleText)
        AddScaleTypeOption(*command, "--type", args->scaleType, "scale type, 0 or 1")->required();
    command->callback([which = conversion.conversion, args, &exitStatus] {
        exitStatus = RunConversion(which, *args);
    });
}

void AddCheckCommand(CLI::App& app, int& exitStatus) {
    auto args = std::make_shared<CheckArguments>();
    auto* command = app.add_subcommand(
        "check", "Check PLU source text for a conversion, without writing anything");
    command->add_option("SOURCE", args->source, "PLU source text file, - for standard input")
        ->required();
    command
        ->add_option("--for", args->target,
                     "the conversion to check for: binary, or scale text type 0 or 1")
        ->check(CLI::Validator(
            [](const std::string& value) {
                return value == "binary" || IsDecimalInteger(value)
                           ? std::string()
                           : "neither binary nor a decimal integer: '" + value + "'";
            },
            "binary|0|1"))
        ->capture_default_str();
    command->add_flag("-q,--quiet", args->quiet,
                      "show errors only, and nothing when clean; the exit status still tells");
    command->add_flag("--strict", args->strict,
                      "as without it: a warning or an error fails (exit 3), a note never does");
    AddInputFormatOptions(*command, AddEncodingOption(*command, args->encoding, true),
                          args->format);
    command->callback([args, &exitStatus] { exitStatus = RunCheck(*args); });
}

void AddDumpCommand(CLI::App& app, int& exitStatus) {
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
                                    "how to show BINARY: aligned columns, PLU source text, JSON, "
                                    "CSV, or a spreadsheet's CSV that to-binary --from csv "
                                    "reads back")
                       ->check(CLI::IsMember({"table", "source", "json", "csv", "spreadsheet"}))
                       ->capture_default_str();
    command
        ->add_option("--codepage", args->codePage,
                     "the code page of the scale's texts, shown as UTF-8: 1251 (Windows "
                     "Cyrillic) or 866 (DOS Cyrillic)")
        ->check(CLI::IsMember({"1251", "866"}))
        ->capture_default_str();
    AddDialectOptions(*command, args->separator, args->decimalComma);
    command->add_flag("--bom", args->byteOrderMark,
                      "--format spreadsheet: start with a UTF-8 byte-order mark");
    binary->excludes(diff)->excludes(scaleText);
    diff->excludes(scaleText);
    format->excludes(diff)->excludes(scaleText);
    command->callback([args, &exitStatus] {
        if (args->binary.empty() && args->diff.empty() && args->scaleText.empty())
            throw CLI::ValidationError("dump needs BINARY, --diff A B or --scale-text SCALETEXT");
        if (args->format != "spreadsheet" &&
            (!args->separator.empty() || args->decimalComma || args->byteOrderMark))
            throw CLI::ValidationError(
                "--separator, --decimal-comma and --bom go with --format spreadsheet");
        if (args->diff.size() == 2 && args->diff[0] == "-" && args->diff[1] == "-")
            throw CLI::ValidationError("--diff: standard input can be only one of A and B");
        exitStatus = RunDump(*args);
    });
}

// The tool, given its arguments in UTF-8.
int RunTool(const std::vector<std::string>& arguments) {
    const pluconv::ModuleStateGuard console(kConsole);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    const int argc = static_cast<int>(pointers.size());
    const char* const* argv = pointers.data();
    if (argc > 1 && argv[1][0] != '-' && !IsCommand(argv[1]))
        return UsageError(std::string("unknown command '") + argv[1] + "'");

    CLI::App app{"Converts PLU source text for weighing scales.", "pluconv"};
    app.set_version_flag("--version", "pluconv " PLUCONV_VERSION_STRING);
    app.require_subcommand(1);

    int exitStatus = 0;
    for (const ConversionCommand& conversion : kConversions)
        AddConversionCommand(app, conversion, exitStatus);
    AddCheckCommand(app, exitStatus);
    AddDumpCommand(app, exitStatus);
    // After the sub-commands, which would each take a copy of it.
    app.footer(kFooter);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return FinishStandardOutput(app.exit(done));  // --help or --version
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }
    return FinishStandardOutput(exitStatus);
}

}  // namespace

#if defined(_WIN32)
// The arguments in UTF-16, which hold any file name whatever the ANSI code
// page: in `char** argv` a name the code page lacks would be another name.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(pluconv::cli::Utf8Of(argv[i]));
    return RunTool(arguments);
}
#else
int main(int argc, char** argv) {
    return RunTool(std::vector<std::string>(argv, argv + argc));
}
#endif
