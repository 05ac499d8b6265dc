#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "commands.h"
#include "console.h"
#include "convert/plu_converter.h"
#include "diagnostic_printer.h"
#include "interrupt_cleanup.h"
#include "io/result_code.h"
#include "target_guard.h"

// to-binary, to-scale-text, from-scale-text and check.
namespace pluconv::cli {
namespace {

SourceEncoding EncodingNamed(const std::string& name) {
    return name == "utf-8" ? SourceEncoding::kUtf8 : SourceEncoding::kBytes;
}

// Whether the input is read as a spreadsheet's CSV: by --from, else when it
// is a file that is plainly one.
bool ReadsSpreadsheet(const InputFormatArguments& format, const std::string& input) {
    if (!format.from.empty()) return format.from == "csv";
    if (input == "-") return false;
    const auto mismatch = KindMismatchOf(input, FileKind::kSource);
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

}  // namespace

int RunConversion(Conversion conversion, const ConversionArguments& args) {
    // A type the conversion lacks is told before any file is looked at.
    if (conversion == Conversion::kToScaleText) {
        const int type = ScaleTypeOf(args.scaleType);
        if (type != 0 && type != 1) return CPluConverter().ConvertToScaleText(type);
    }
    ConversionRules rules = RulesOf(conversion);
    const bool spreadsheet =
        rules.inputKind == FileKind::kSpreadsheet ||
        (rules.inputKind == FileKind::kSource && ReadsSpreadsheet(args.format, args.input));
    if (spreadsheet) rules.inputKind = FileKind::kSpreadsheet;
    if (const auto refusal = RefusalFor({args.input, args.output}, {rules.inputKind, args.force})) {
        WriteError("pluconv: " + *refusal + "\n");
        return kExitFileFailed;
    }
    if (args.force && args.input != "-") {
        const auto mismatch = KindMismatchOf(args.input, rules.inputKind);
        // A binary source has the conversion's own warning.
        if (mismatch && mismatch->kind != FileKind::kBinary)
            WriteError(ForcedKindWarning(args.input, *mismatch));
    }
    PrinterSettings settings;
    settings.inputName = DisplayName(args.input, true);
    settings.outputName = DisplayName(args.output, false);
    settings.quiet = args.quiet;
    settings.strict = args.strict;
    settings.force = args.force;
    settings.forcedByUser = args.force;
    DiagnosticPrinter printer(settings);

    ConversionOptions options;
    options.observer = &printer;
    options.input = args.input == "-" ? InputSource::kStandardInput : InputSource::kPath;
    options.output = args.output == "-" ? OutputSink::kStandardOutput : OutputSink::kPath;
    options.encoding = EncodingNamed(args.encoding);
    options.pathEncoding = platform::PathEncoding::kUtf8;
    SetInputFormat(options, args.format, spreadsheet);
    InterruptCleanup cleanup;
    options.temporaryFiles = &cleanup;
    const TargetKindCheck targetCheck(rules.outputKind);
    if (!args.force) options.replaceCheck = &targetCheck;
    CPluConverter converter;
    converter.SetInputPath(args.input.c_str());
    converter.SetOutputPath(args.output.c_str());
    converter.SetOptions(options);
    const int result = Convert(conversion, converter, args);

    if (printer.Refused()) return kExitFileFailed;
    if (result == kOutputWithheld) {
        // A stream cannot take back what went out before the warning.
        WriteError("pluconv: " + settings.outputName +
                   (args.output == "-" ? ": stopped" : ": not written") +
                   ": --strict and the source has warnings\n");
        return kExitReported;
    }
    return result;
}

int RunCheck(const CheckArguments& args) {
    PrinterSettings settings;
    settings.inputName = DisplayName(args.source, true);
    settings.quiet = args.quiet;
    settings.force = true;  // a binary source is reported, not refused: nothing is written
    settings.toStandardOutput = true;
    DiagnosticPrinter printer(settings);

    ConversionOptions options;
    options.observer = &printer;
    options.input = args.source == "-" ? InputSource::kStandardInput : InputSource::kPath;
    options.output = OutputSink::kNothing;
    options.encoding = EncodingNamed(args.encoding);
    options.pathEncoding = platform::PathEncoding::kUtf8;
    SetInputFormat(options, args.format, ReadsSpreadsheet(args.format, args.source));
    CPluConverter converter;
    converter.SetInputPath(args.source.c_str());
    converter.SetOptions(options);
    const int result = args.target == "binary"
                           ? converter.ConvertToBinary(0)
                           : converter.ConvertToScaleText(ScaleTypeOf(args.target));
    if (result != 0) return result;

    const ConversionSummary& s = printer.Summary();
    auto plural = [](std::uint64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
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

}  // namespace pluconv::cli
