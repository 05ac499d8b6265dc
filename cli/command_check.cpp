/*
 * Adds the check command, which runs a real conversion with its output set to nothing and reports
 * what the conversion met. The parsed arguments select the conversion, a DiagnosticPrinter
 * observes it, and the printer's counts then make up a summary line on standard error. The exit
 * status is the conversion's own when that is not 0, and otherwise tells whether the printer
 * reported anything.
 */
#include <memory>
#include <string>

#include "commands.h"
#include "console.h"
#include "conversion_command.h"
#include "diagnostic_printer.h"
#include "exit_status.h"
#include "scale_type_option.h"

namespace pluconv::cli {
namespace {

struct CheckArguments {
    std::string source;
    std::string target = "binary";
    bool quiet = false;
    std::string encoding = "windows-1251";
};

int RunCheck(const CheckArguments& args) {
    PrinterSettings settings;
    settings.inputName = DisplayName(args.source, true);
    settings.quiet = args.quiet;
    settings.force = true;  // a binary source is reported, not refused: nothing is written
    settings.toStandardOutput = true;
    DiagnosticPrinter printer(settings);

    ConversionOptions options;
    // The converter holds a plain pointer to the printer, so the printer must outlive the
    // conversion.
    options.observer = &printer;
    options.input = args.source == "-" ? InputSource::kStandardInput : InputSource::kPath;
    options.output = OutputSink::kNothing;
    options.encoding = EncodingNamed(args.encoding);
    CPluConverter converter;
    converter.SetInputPath(args.source.c_str());
    converter.SetOptions(options);
    const int result = args.target == "binary"
                           ? converter.ConvertToBinary(0)
                           : converter.ConvertToScaleText(ScaleTypeOf(args.target));
    // A conversion that failed gets no summary line.
    if (result != 0) return result;

    const ConversionSummary& s = printer.Summary();
    auto plural = [](std::uint64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // Two articles and a command with one warning read "3 lines read: 2 articles, 1 command, 0
    // lines skipped; 1 warning". Warnings are shown even at 0, errors and notes just when there
    // are some.
    std::string line = settings.inputName + ": " + plural(s.linesRead, "line", "lines") +
                       " read: " + plural(s.articles, "article", "articles") + ", " +
                       plural(s.commands, "command", "commands") + ", " +
                       plural(s.skipped, "line", "lines") + " skipped; " +
                       plural(printer.Count(Severity::kWarning), "warning", "warnings");
    if (const auto errors = printer.Count(Severity::kError))
        line += ", " + plural(errors, "error", "errors");
    if (const auto notes = printer.Count(Severity::kNote))
        line += ", " + plural(notes, "note", "notes");
    WriteError(line + "\n");
    return printer.Reported() > 0 ? kExitReported : kExitDone;
}

}  // namespace

void AddCheckCommand(CLI::App& app, int& exitStatus) {
    // The options write into these arguments during parsing, after this function has returned; the
    // callback's copy of the pointer keeps them alive until then.
    auto args = std::make_shared<CheckArguments>();
    auto* command = app.add_subcommand(
        "check", "Check PLU source text for a conversion, without writing anything");
    command->add_option("SOURCE", args->source, "PLU source text file, - for standard input")
        ->required();
    command
        ->add_option("--for", args->target,
                     "the conversion to check for: binary, or scale text type 0 or 1")
        ->check(CLI::IsMember({"binary", "0", "1"}))
        ->capture_default_str();
    command->add_flag("-q,--quiet", args->quiet, "show errors only; the exit status still tells");
    AddEncodingOption(*command, args->encoding);
    command->callback([args, &exitStatus] { exitStatus = RunCheck(*args); });
}

}  // namespace pluconv::cli
