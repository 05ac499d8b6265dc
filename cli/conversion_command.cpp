/*
 * Builds a CLI11 sub-command that turns one file into another. The options fill two shared structs
 * while arguments are parsed, and the sub-command's callback then works through fixed stages:
 * argument refusal, file refusal, settings for the diagnostic printer and the converter, and the
 * conversion itself. Each stage that stops the run sets the exit status and returns, so later
 * stages can rely on the earlier checks having passed. The caller reads the outcome from the int
 * it passed in, not from a return value.
 */
#include "conversion_command.h"

#include "console.h"
#include "diagnostic_printer.h"
#include "exit_status.h"
#include "interrupt_cleanup.h"
#include "io/result_code.h"

namespace pluconv::cli {

void AddEncodingOption(CLI::App& command, std::string& encoding) {
    command
        .add_option("--encoding", encoding,
                    "how the source's texts are written: windows-1251 (the scale's bytes, as "
                    "they stand) or utf-8 (converted for the scale)")
        ->check(CLI::IsMember({"windows-1251", "utf-8"}))
        ->capture_default_str();
}

// Any name but "utf-8" gives kBytes; the IsMember check on the option has turned unknown names
// away before this runs.
SourceEncoding EncodingNamed(const std::string& name) {
    return name == "utf-8" ? SourceEncoding::kUtf8 : SourceEncoding::kBytes;
}

std::string DisplayName(const std::string& path, bool isInput) {
    if (path == "-") return isInput ? "<stdin>" : "<stdout>";
    if (path.empty()) return "''";
    return path;
}

CLI::App* AddConversionCommand(CLI::App& app, const ConversionCommand& conversion,
                               std::function<int(CPluConverter&)> convert, int& exitStatus,
                               std::function<std::optional<int>()> refuseArguments) {
    auto* command = app.add_subcommand(conversion.name, conversion.description);
    // Shared ownership keeps these alive after this function returns: CLI11 writes into their
    // members during parsing, and the callback's copies of the pointers read them later.
    auto files = std::make_shared<FilePair>();
    auto flags = std::make_shared<ConversionFlags>();
    command->add_option(conversion.input.name, files->input, conversion.input.description)
        ->required();
    command->add_option(conversion.output.name, files->output, conversion.output.description)
        ->required();
    command->add_flag("-q,--quiet", flags->quiet, "show errors only, no warnings or notes");
    command->add_flag("--strict", flags->strict,
                      "treat any warning as a failure: exit 3 and write no output file");
    command->add_flag("--force", flags->force,
                      "convert a binary PLU file given as source, and replace an existing file "
                      "that is not of the kind written");
    AddEncodingOption(*command, flags->encoding);

    // The status is captured by reference, so the caller's int must live until parsing has run the
    // callback; the rest is copied or moved in.
    command->callback([conversion, files, flags, convert = std::move(convert),
                       refuseArguments = std::move(refuseArguments), &exitStatus] {
        // An empty function, the default, skips this step. Any status it does give ends the
        // command, even 0.
        if (refuseArguments) {
            if (const std::optional<int> status = refuseArguments()) {
                exitStatus = *status;
                return;
            }
        }
        if (const auto refusal = RefusalFor(
                *files, {conversion.inputIsSource, conversion.outputKind, flags->force})) {
            WriteError("pluconv: " + *refusal + "\n");
            exitStatus = kExitFileFailed;
            return;
        }
        PrinterSettings settings;
        settings.inputName = DisplayName(files->input, true);
        settings.outputName = DisplayName(files->output, false);
        settings.quiet = flags->quiet;
        settings.strict = flags->strict;
        settings.force = flags->force;
        DiagnosticPrinter printer(settings);

        ConversionOptions options;
        options.observer = &printer;
        options.input = files->input == "-" ? InputSource::kStandardInput : InputSource::kPath;
        options.output = files->output == "-" ? OutputSink::kStandardOutput : OutputSink::kPath;
        options.encoding = EncodingNamed(flags->encoding);
        InterruptCleanup cleanup;
        // The options hold plain pointers to the printer and the cleanup. Both are declared before
        // the converter, so they are destroyed after it.
        options.temporaryFiles = &cleanup;
        CPluConverter converter;
        converter.SetInputPath(files->input.c_str());
        converter.SetOutputPath(files->output.c_str());
        converter.SetOptions(options);
        const int result = convert(converter);

        // Tested before the result, so that a refused binary source, already reported by the
        // printer, isn't also blamed on --strict.
        if (printer.Refused()) {
            exitStatus = kExitFileFailed;
        } else if (result == kOutputWithheld) {
            // A stream cannot take back what went out before the warning.
            WriteError("pluconv: " + settings.outputName +
                       (files->output == "-" ? ": stopped" : ": not written") +
                       ": --strict and the source has warnings\n");
            exitStatus = kExitReported;
        } else {
            exitStatus = result;
        }
    });
    return command;
}

}  // namespace pluconv::cli
