#include <charconv>
#include <climits>
#include <optional>
#include <string>

#include "base/empty_result.h"
#include "collected_errors.h"
#include "commands.h"
#include "console.h"
#include "convert/plu_converter.h"
#include "diagnostic_printer.h"
#include "interrupt_cleanup.h"
#include "io/result_code.h"
#include "standard_input_head.h"
#include "summary_line.h"
#include "target_guard.h"

// to-binary, to-scale-text, from-scale-text and check.
namespace pluconv::cli {
namespace {

SourceEncoding EncodingNamed(const std::string& name) {
    if (name == "auto") return SourceEncoding::kAuto;
    return name == "utf-8" ? SourceEncoding::kUtf8 : SourceEncoding::kBytes;
}

// Whether the input is read as a spreadsheet's CSV: by --from, else when it
// is a file that is plainly one.
// Standard input is told by `head`, what was read of it.
bool ReadsSpreadsheet(const InputFormatArguments& format, const std::string& input,
                      std::string_view head) {
    if (!format.from.empty()) return format.from == "csv";
    const auto mismatch = input == "-" ? KindMismatchIn(head, FileKind::kSource)
                                       : KindMismatchOf(input, FileKind::kSource);
    return mismatch && mismatch->kind == FileKind::kSpreadsheet;
}

void SetInputFormat(ConversionOptions& options, const InputFormatArguments& format,
                    bool spreadsheet) {
    if (spreadsheet) options.format = SourceFormat::kCsv;
    if (format.separator == "tab")
        options.csv.separator = '\t';
    else if (format.separator.size() == 1)
        options.csv.separator = format.separator[0];
    options.csv.decimalComma = format.decimalComma;
    options.csv.encodingGiven = format.encodingGiven;
}

// The integer a checked scale type holds, saturated to int.
int ScaleTypeOf(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return text.starts_with('-') ? INT_MIN : INT_MAX;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

struct ConversionRules {
    WrittenKind outputKind;
    FileKind inputKind;  // PLU source text or type-0 scale text
};

ConversionRules RulesOf(Conversion conversion) {
    switch (conversion) {
        case Conversion::kToBinary:
            return {WrittenKind::kBinary, FileKind::kSource};
        case Conversion::kToScaleText:
            return {WrittenKind::kScaleText, FileKind::kSource};
        case Conversion::kImport:
            return {WrittenKind::kSource, FileKind::kSpreadsheet};
        case Conversion::kFromScaleText:
            break;
    }
    return {WrittenKind::kSource, FileKind::kScaleText0};
}

int Convert(Conversion conversion, CPluConverter& converter, const ConversionArguments& args) {
    switch (conversion) {
        case Conversion::kToBinary:
            return converter.ConvertToBinary(0);
        case Conversion::kToScaleText:
            return converter.ConvertToScaleText(ScaleTypeOf(args.scaleType));
        case Conversion::kImport:
            return converter.ConvertSpreadsheetToSource();
        case Conversion::kFromScaleText:
            break;
    }
    return converter.ConvertScaleTextToSource();
}

// A scale type the conversion lacks, told before any file is looked at: in
// the tool's words, then in the library's own message. None for 0 and 1.
std::optional<int> RefuseScaleType(const char* option, const std::string& text) {
    const int type = ScaleTypeOf(text);
    if (type == 0 || type == 1) return std::nullopt;
    WriteError("pluconv: " + std::string(option) + ": " + text + " is not a scale type (0 or 1)\n");
    return CPluConverter().ConvertToScaleText(type);
}

}  // namespace

int RunConversion(Conversion conversion, const ConversionArguments& args) {
    if (conversion == Conversion::kToScaleText) {
        if (const auto refused = RefuseScaleType("--type", args.scaleType)) return *refused;
    }
    // Standard input is looked at as a file is, and what was read of it is
    // handed to the conversion.
    const bool fromStandardInput = args.input == "-";
    const std::string head = fromStandardInput ? ReadStandardInputHead() : std::string();
    ConversionRules rules = RulesOf(conversion);
    // As gzip does: binary data on a terminal is garbage there, and may set
    // the terminal's modes. Scale text and source text are text.
    if (rules.outputKind == WrittenKind::kBinary && args.output == "-" && !args.force &&
        StandardOutputIsTerminal()) {
        WriteError("pluconv: " + DisplayName(args.output, false) +
                   ": binary data not written to a terminal (-f writes it all the same)\n");
        return kExitFileFailed;
    }
    const bool spreadsheet =
        rules.inputKind == FileKind::kSpreadsheet ||
        (rules.inputKind == FileKind::kSource && ReadsSpreadsheet(args.format, args.input, head));
    if (spreadsheet) rules.inputKind = FileKind::kSpreadsheet;
    if (const auto refusal = RefusalFor({args.input, args.output}, {rules.inputKind, args.force})) {
        WriteError("pluconv: " + *refusal + "\n");
        return kExitFileFailed;
    }
    const std::string inputName = DisplayName(args.input, true);
    if (fromStandardInput && !args.force) {
        if (const auto refusal = InputKindRefusal(inputName, head, rules.inputKind)) {
            WriteError("pluconv: " + *refusal + "\n");
            return kExitFileFailed;
        }
    }
    if (args.force) {
        const auto mismatch = fromStandardInput ? KindMismatchIn(head, rules.inputKind)
                                                : KindMismatchOf(args.input, rules.inputKind);
        // A binary source has the conversion's own warning.
        if (mismatch && mismatch->kind != FileKind::kBinary)
            WriteError(ForcedKindWarning(inputName, *mismatch));
    }
    PrinterSettings settings;
    settings.inputName = inputName;
    settings.outputName = DisplayName(args.output, false);
    settings.quiet = args.quiet;
    settings.strict = args.strict;
    settings.force = args.force;
    settings.forcedByUser = args.force;
    settings.allowEmpty = args.allowEmpty;
    DiagnosticPrinter printer(settings);
    const auto target = args.output == "-" ? std::nullopt : IdentityOf(args.output);
    const bool writtenAsItGoes = args.output == "-" || (target && !target->regular);

    ConversionOptions options;
    options.observer = &printer;
    options.input = fromStandardInput ? InputSource::kStandardInput : InputSource::kPath;
    options.standardInputHead = head;
    options.output = args.output == "-" ? OutputSink::kStandardOutput : OutputSink::kPath;
    options.encoding = EncodingNamed(args.encoding);
    options.pathEncoding = platform::PathEncoding::kUtf8;
    SetInputFormat(options, args.format, spreadsheet);
    InterruptCleanup cleanup;
    options.temporaryFiles = &cleanup;
    const TargetKindCheck targetCheck(rules.outputKind);
    if (!args.force) options.replaceCheck = &targetCheck;
    const CollectedErrors collected(args.output == "-");
    CPluConverter converter;
    converter.SetInputPath(args.input.c_str());
    converter.SetOutputPath(args.output.c_str());
    converter.SetOptions(options);
    const int result = Convert(conversion, converter, args);

    if (printer.Refused()) return kExitFileFailed;
    if (result == kOutputWithheld && printer.RefusedEmpty()) {
        WriteError("pluconv: " + settings.inputName + ": " +
                   NothingConverted(printer.Summary(), printer.FirstFinding()) + "\n");
        // An output of nothing never leaves the buffer, so a stream has had none of it.
        if (writtenAsItGoes) WriteError("pluconv: " + settings.outputName + ": nothing written\n");
        return kExitReported;
    }
    if (result == kOutputWithheld) {
        // A stream cannot take back what went out before the warning.
        WriteError("pluconv: " + settings.outputName +
                   (args.output == "-" ? ": stopped" : ": not written") +
                   ": --strict and the source has warnings\n");
        return kExitReported;
    }
    if (result == kCompleted && (args.verbose || (ErrorIsTerminal() && !args.quiet)))
        WriteError(ConversionSummaryLine(settings.inputName, settings.outputName, printer));
    return result;
}

int RunCheck(const CheckArguments& args) {
    const bool forBinary = args.target == "binary";
    if (!forBinary) {
        if (const auto refused = RefuseScaleType("--for", args.target)) return *refused;
    }
    PrinterSettings settings;
    settings.inputName = DisplayName(args.source, true);
    settings.quiet = args.quiet;
    // Nothing is written: a binary source is reported, not refused, and an
    // empty result is told by the warnings that made it.
    settings.force = true;
    settings.allowEmpty = true;
    settings.toStandardOutput = true;
    DiagnosticPrinter printer(settings);

    ConversionOptions options;
    options.observer = &printer;
    options.input = args.source == "-" ? InputSource::kStandardInput : InputSource::kPath;
    options.output = OutputSink::kNothing;
    options.encoding = EncodingNamed(args.encoding);
    options.pathEncoding = platform::PathEncoding::kUtf8;
    SetInputFormat(options, args.format, ReadsSpreadsheet(args.format, args.source, {}));
    CPluConverter converter;
    converter.SetInputPath(args.source.c_str());
    converter.SetOptions(options);
    const int result = forBinary ? converter.ConvertToBinary(0)
                                 : converter.ConvertToScaleText(ScaleTypeOf(args.target));
    if (result != 0) return result;

    // Notes alone pass, as they do a conversion under --strict.
    const bool failed = printer.Count(Severity::kWarning) + printer.Count(Severity::kError) > 0;
    if (failed || !args.quiet) WriteError(CheckSummaryLine(settings.inputName, printer));
    return failed ? kExitReported : kExitDone;
}

}  // namespace pluconv::cli
