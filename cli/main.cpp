#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "console.h"
#include "convert/module_state.h"
#include "help/completion_script.h"
#include "help/help_formatter.h"
#include "help/manual_page.h"
#include "help/suggestion.h"
#include "help/usage.h"
#include "pluconv.h"
#include "standard_output.h"
#if defined(_WIN32)
#include "win32/wide_text.h"
#endif

// The tool's usage, its options as CLI11 parses them, and the dispatch to the
// sub-commands (convert_commands.cpp, dump/dump_command.cpp).
namespace {

using namespace pluconv::cli;

// A console tool shows the library's message on standard error, on every
// platform, rather than in a window.
constexpr pluconv::ModuleState kConsole{&ShowMessageOnConsole, nullptr};

int UsageError(const std::string& what, std::string_view command = {}) {
    WriteError("pluconv: " + what + "\n" + ShortUsage(command));
    return kExitUsage;
}

std::string DidYouMean(const std::optional<std::string>& meant) {
    return meant ? "; did you mean '" + *meant + "'?" : "";
}

// The option's values as a person writes them ("windows-1251|utf-8"), which
// --help, the manual and the completion show; CLI11 checks them unnamed.
CLI::Option* AddChoiceOption(CLI::App& command, const std::string& name, std::string& value,
                             const std::string& description,
                             std::initializer_list<const char*> choices) {
    std::vector<std::string> values(choices.begin(), choices.end());
    std::string text;
    for (const std::string& choice : values) text += (text.empty() ? "" : "|") + choice;
    return command.add_option(name, value, description)
        ->check(CLI::IsMember(values).description(""))
        ->type_name(text)
        ->capture_default_str();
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
            ""))
        ->type_name("0|1");
}

// A forward conversion reads its source's texts as `auto` finds them; the
// read-back writes Windows-1251 unless told otherwise.
CLI::Option* AddEncodingOption(CLI::App& command, std::string& encoding,
                               const std::string& description, bool forward) {
    if (!forward)
        return AddChoiceOption(command, "--encoding", encoding, description,
                               {"windows-1251", "utf-8"});
    encoding = "auto";
    return AddChoiceOption(command, "--encoding", encoding, description,
                           {"auto", "windows-1251", "utf-8"});
}

// --separator and --decimal-comma, for reading and for writing a spreadsheet.
void AddDialectOptions(CLI::App& command, std::string& separator, bool& decimalComma) {
    AddChoiceOption(command, "--separator", separator,
                    "the spreadsheet's separator: ',', ';' or tab (read: found from the file "
                    "when not given)",
                    {",", ";", "tab"});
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
    AddChoiceOption(command, "--from", format.from,
                    "what the input is: source (PLU source text) or csv (a spreadsheet's CSV); "
                    "by default csv for a file that is plainly a spreadsheet, else source",
                    {"source", "csv"});
    AddDialectOptions(command, format.separator, format.decimalComma);
    command.parse_complete_callback(
        [encoding, &format] { format.encodingGiven = EncodingGiven(*encoding); });
}

struct CommandName {
    const char* name;
    const char* description;
};

struct FileArgument {
    const char* name;
    const char* description;
};

struct ConversionCommand {
    Conversion conversion;
    CommandName command;
    FileArgument input;
    FileArgument output;
    const char* encoding;  // what --encoding means here
    const char* force;     // what --force lets through here
};

constexpr const char* kSourceEncoding =
    "how the source's texts are written: auto (UTF-8 when the first line with a byte above 0x7F "
    "is UTF-8, else the bytes as they stand; a spreadsheet's are found from its cells), "
    "windows-1251 (the scale's bytes, as they stand) or utf-8 (converted for the scale)";
constexpr const char* kSourceForce =
    "convert a file of another kind given as source (a binary PLU file, scale text, a "
    "spreadsheet's CSV), and replace an existing file that is not of the kind written";

constexpr ConversionCommand kConversions[] = {
    {Conversion::kToBinary,
     {"to-binary", "Convert PLU source text into a binary PLU file"},
     {"SOURCE", "PLU source text file, - for standard input"},
     {"BINARY",
      "binary PLU file to write, - for standard output (refused on a terminal unless forced)"},
     kSourceEncoding,
     "convert a file of another kind given as source (a binary PLU file, scale text, a "
     "spreadsheet's CSV), replace an existing file that is not of the kind written, and write "
     "binary data to a terminal"},
    {Conversion::kToScaleText,
     {"to-scale-text", "Convert PLU source text into scale text"},
     {"SOURCE", "PLU source text file, - for standard input"},
     {"SCALETEXT", "scale text file to write, - for standard output"},
     kSourceEncoding,
     kSourceForce},
    {Conversion::kFromScaleText,
     {"from-scale-text", "Convert type-0 scale text back into PLU source text"},
     {"SCALETEXT", "type-0 scale text file, - for standard input"},
     {"SOURCE",
      "PLU source text file to write, - for standard output; its numbers are padded to "
      "their columns, as scale text holds them (\"     1,2170000000015, 2,...\")"},
     "how the texts written are encoded: windows-1251 (the scale's bytes, as they stand) or "
     "utf-8",
     "convert a file of another kind given as scale text, and replace an existing file that is "
     "not PLU source text"},
    {Conversion::kImport,
     {"import", "Convert a spreadsheet's CSV into PLU source text"},
     {"SPREADSHEET", "CSV file with a header row, - for standard input"},
     {"SOURCE", "PLU source text file to write, - for standard output"},
     kSourceEncoding,
     "convert a file of another kind given as the spreadsheet (a binary PLU file, scale text), "
     "and replace an existing file that is not PLU source text"},
};

constexpr CommandName kCheckCommand{
    "check", "Check PLU source text for a conversion, without writing anything"};
constexpr CommandName kDumpCommand{
    "dump", "Show what a binary PLU file holds, compare two, or check type-0 scale text"};

// Every sub-command's name, in the order --help lists them.
std::vector<std::string> CommandNames() {
    std::vector<std::string> names;
    for (const ConversionCommand& conversion : kConversions)
        names.emplace_back(conversion.command.name);
    names.emplace_back(kCheckCommand.name);
    names.emplace_back(kDumpCommand.name);
    return names;
}

bool IsCommand(const char* word) {
    const std::vector<std::string> names = CommandNames();
    return std::find(names.begin(), names.end(), word) != names.end();
}

// A mistyped command: the command meant and its own usage, where one is close.
int UnknownCommand(const std::string& word) {
    const std::vector<std::string> names = CommandNames();
    const auto meant = ClosestName(word, names);
    return UsageError("unknown command '" + word + "'" + DidYouMean(meant),
                      meant ? std::string_view(*meant) : std::string_view());
}

// After a failed parse: an option that the sub-command does not know is told
// with the one it most likely meant, and the sub-command's own usage.
std::optional<int> UnknownOptionError(const CLI::App& app, int argc, const char* const* argv) {
    if (argc < 2 || !IsCommand(argv[1])) return std::nullopt;
    const CLI::App* command = app.get_subcommand(argv[1]);
    const std::vector<std::string> args(argv + 2, argv + argc);
    const auto unknown = FirstUnknownOption(*command, args);
    if (!unknown) return std::nullopt;
    // One letter is a slip or two from every other: only long names are guessed at.
    const auto meant =
        unknown->starts_with("--") ? ClosestName(*unknown, OptionNames(*command)) : std::nullopt;
    return UsageError("unknown option '" + *unknown + "' for " + argv[1] + DidYouMean(meant),
                      argv[1]);
}

void AddConversionOptions(CLI::App* command, const ConversionCommand& conversion, int& exitStatus) {
    auto args = std::make_shared<ConversionArguments>();
    command->add_option(conversion.input.name, args->input, conversion.input.description)
        ->required();
    command->add_option(conversion.output.name, args->output, conversion.output.description)
        ->required();
    command->add_flag("-q,--quiet", args->quiet, "show errors only, no warnings or notes");
    command->add_flag("--strict", args->strict,
                      "treat any warning as a failure: exit 3 and write no output file");
    command->add_flag("-f,--force", args->force, conversion.force);
    command->add_flag("-v,--verbose", args->verbose,
                      "say what was converted even when standard error is not a terminal");
    command->add_flag("--allow-empty", args->allowEmpty,
                      "write the output even when an input of something gives no record or line");
    CLI::Option* encoding = AddEncodingOption(*command, args->encoding, conversion.encoding,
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

void AddCheckOptions(CLI::App* command, int& exitStatus) {
    auto args = std::make_shared<CheckArguments>();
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
            ""))
        ->type_name("binary|0|1")
        ->capture_default_str();
    command->add_flag("-q,--quiet", args->quiet,
                      "show errors only, and nothing when clean; the exit status still tells");
    command->add_flag("--strict", args->strict,
                      "as without it: a warning or an error fails (exit 3), a note never does");
    AddInputFormatOptions(
        *command, AddEncodingOption(*command, args->encoding, kSourceEncoding, true), args->format);
    command->callback([args, &exitStatus] { exitStatus = RunCheck(*args); });
}

void AddDumpOptions(CLI::App* command, int& exitStatus) {
    auto args = std::make_shared<DumpArguments>();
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
    auto* format =
        AddChoiceOption(*command, "--format", args->format,
                        "how to show BINARY: aligned columns, PLU source text, JSON, CSV, or a "
                        "spreadsheet's CSV that to-binary --from csv reads back",
                        {"table", "source", "json", "csv", "spreadsheet"});
    AddChoiceOption(*command, "--codepage", args->codePage,
                    "the code page of the scale's texts, shown as UTF-8: 1251 (Windows Cyrillic) "
                    "or 866 (DOS Cyrillic)",
                    {"1251", "866"});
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

// The tool's whole command line: every sub-command and option, which --help,
// the manual and the completion are all written from. Given the sub-command
// the arguments name, only that one gets its options: building them all is
// most of the tool's start-up, and the others show only their name and
// summary in what the parse can print.
void DefineCommandLine(CLI::App& app, int& exitStatus, std::string_view named = {}) {
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("-V,--version", "pluconv " PLUCONV_VERSION_STRING,
                         "show the version and exit");
    app.set_help_flag("-h,--help", "show this help and exit");
    app.require_subcommand(1);
    const auto add = [&](const CommandName& name, const auto& addOptions) {
        CLI::App* command = app.add_subcommand(name.name, name.description);
        if (named.empty() || named == name.name) addOptions(command, exitStatus);
    };
    for (const ConversionCommand& conversion : kConversions)
        add(conversion.command, [&conversion](CLI::App* command, int& status) {
            AddConversionOptions(command, conversion, status);
        });
    add(kCheckCommand, AddCheckOptions);
    add(kDumpCommand, AddDumpOptions);
    // After the sub-commands, which would each take a copy of it; written only
    // when help is shown. CLI11 puts a line end after what the function gives.
    app.footer([] {
        std::string footer = HelpFooter();
        footer.pop_back();
        return footer;
    });
}

// What the build asks for, not a user: "--completion SHELL" and "--manual"
// write what is installed beside the tool.
std::optional<int> WriteGenerated(const CLI::App& app, int argc, const char* const* argv) {
    if (argc == 2 && std::strcmp(argv[1], "--manual") == 0) {
        WriteOutput(ManualPage(app, PLUCONV_VERSION_STRING));
        return FinishStandardOutput(kExitDone);
    }
    if (argc == 3 && std::strcmp(argv[1], "--completion") == 0) {
        const auto script = CompletionScript(app, argv[2]);
        if (!script)
            return UsageError(std::string("--completion: no completion for '") + argv[2] +
                              "', only " + kCompletionShells);
        WriteOutput(*script);
        return FinishStandardOutput(kExitDone);
    }
    return std::nullopt;
}

// The tool, given its arguments in UTF-8.
int RunTool(const std::vector<std::string>& arguments) {
    const pluconv::ModuleStateGuard console(kConsole);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    const int argc = static_cast<int>(pointers.size());
    const char* const* argv = pointers.data();
    if (argc > 1 && argv[1][0] != '-' && !IsCommand(argv[1])) return UnknownCommand(argv[1]);

    CLI::App app{"Converts PLU source text for weighing scales.", "pluconv"};
    int exitStatus = 0;
    DefineCommandLine(app, exitStatus, argc > 1 && IsCommand(argv[1]) ? argv[1] : "");
    if (const auto generated = WriteGenerated(app, argc, argv)) return *generated;

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return FinishStandardOutput(app.exit(done));  // --help or --version
    } catch (const CLI::ParseError& error) {
        if (const auto unknown = UnknownOptionError(app, argc, argv)) return *unknown;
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
