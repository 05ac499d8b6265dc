/*
 * Runs conversions over scratch files and aborts when a run breaks a rule that must hold whatever
 * the input's bytes are. Convert does one run and gathers its result, output and diagnostics;
 * ConvertEveryWay calls it silent and then observed, compares the two, and goes on to a stopped
 * run and an unreadable input. The runs share two file names, so order counts: the output is
 * removed or overwritten before each run, and the later runs rely on the source file that Convert
 * left behind.
 */
#include "support/conversions.h"

#include <algorithm>
#include <array>

#include "convert/plu_converter.h"
#include "io/result_code.h"
#include "support/fuzz_check.h"
#include "support/scratch_files.h"

namespace pluconv::fuzz {
namespace {

const std::string kSourceName = "source";
const std::string kOutputName = "output";

// Gathers one run's diagnostics and summary, so each run needs a fresh one. KeepOutput says no
// once more than stopAt_ diagnostics are in: with 0 the first one does it, with 2 the third, with
// the default SIZE_MAX none can.
class RecordingObserver : public DiagnosticObserver {
public:
    explicit RecordingObserver(std::size_t stopAt = SIZE_MAX) : stopAt_(stopAt) {}

    void Report(const Diagnostic& d) override { diagnostics.push_back(d); }
    bool KeepOutput() override { return diagnostics.size() <= stopAt_; }
    void Finished(const ConversionSummary& s) override { summary = s; }

    std::vector<Diagnostic> diagnostics;
    ConversionSummary summary;

private:
    std::size_t stopAt_;
};

// Builds a new converter for each call, so no path or option carries over from an earlier run. A
// null observer makes the silent run; -1 is reached only by a value outside the enum.
int Run(Conversion conversion, const std::string& inputPath, SourceEncoding encoding,
        DiagnosticObserver* observer) {
    const std::string outputPath = ScratchPath(kOutputName);
    CPluConverter converter;
    converter.SetInputPath(inputPath.c_str());
    converter.SetOutputPath(outputPath.c_str());
    ConversionOptions options;
    options.observer = observer;
    options.encoding = encoding;
    converter.SetOptions(options);
    switch (conversion) {
        case Conversion::kToBinary:
            return converter.ConvertToBinary(0);
        case Conversion::kToScaleText0:
            return converter.ConvertToScaleText(0);
        case Conversion::kToScaleText1:
            return converter.ConvertToScaleText(1);
        case Conversion::kFromScaleText:
            return converter.ConvertScaleTextToSource();
    }
    return -1;
}

void RequireOnlyFiles(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    Require(ScratchListing() == names, "a conversion leaves no stray file");
}

// The input's lines as the reader gives them, for checking columns.
std::vector<std::string_view> Lines(std::string_view input) {
    std::vector<std::string_view> lines;
    while (!input.empty()) {
        const std::size_t lf = input.find('\n');
        std::string_view line = input.substr(0, lf);
        // A CR is dropped only when an LF follows it; one at the very end of the input stays in
        // its line.
        if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        input.remove_prefix(lf == std::string_view::npos ? input.size() : lf + 1);
    }
    return lines;
}

void CheckDiagnostics(std::string_view input, const Converted& observed) {
    const std::vector<std::string_view> lines = Lines(input);
    std::uint64_t previous = 1;
    for (const Diagnostic& d : observed.diagnostics) {
        Require(d.kind != DiagnosticKind::kFileFailed, "a readable input fails no file");
        Require(
            d.line >= previous && d.line <= observed.summary.linesRead && d.line <= lines.size(),
            "diagnostics come in line order, on lines read");
        // One past the end is allowed: a line of 5 characters takes columns 1 to 6, an empty line
        // only 1.
        Require(d.column >= 1 && d.column <= lines[d.line - 1].size() + 1,
                "a diagnostic's column is inside its line");
        Require(!d.message.empty() && std::all_of(d.message.begin(), d.message.end(),
                                                  [](char c) { return c > 0 && c < 0x7F; }),
                "a message is printable ASCII");
        previous = d.line;
    }
}

// Never reads the input, so once a run for each conversion is enough.
void CheckUnreadableInput(Conversion conversion, SourceEncoding encoding, std::string_view input) {
    // Kept for the life of the process and indexed by the enum's value, so a further Conversion
    // needs a larger array.
    static std::array<bool, 4> checked{};
    bool& done = checked[static_cast<std::size_t>(conversion)];
    if (done) return;
    done = true;
    const std::string outputPath = ScratchPath(kOutputName);
    for (const bool existing : {false, true}) {
        RemoveFile(outputPath);
        if (existing) WriteWhole(outputPath, input);
        RecordingObserver failing;
        // The scratch directory itself is the input path: a directory can be opened, but reading
        // it fails.
        Require(Run(conversion, ScratchDirectory(), encoding, &failing) == kFileFailed,
                "an input that cannot be read fails the conversion");
        Require(!failing.diagnostics.empty() &&
                    failing.diagnostics.back().kind == DiagnosticKind::kFileFailed &&
                    failing.diagnostics.back().file == DiagnosticFile::kInput,
                "an input that cannot be read is told as a failed input");
        Require(
            ReadWhole(outputPath) == (existing ? std::optional<std::string>(input) : std::nullopt),
            "an input that cannot be read leaves the output as it was");
        RequireOnlyFiles(existing ? std::vector{kSourceName, kOutputName}
                                  : std::vector{kSourceName});
    }
}

}  // namespace

Converted Convert(Conversion conversion, std::string_view input, SourceEncoding encoding,
                  bool observed) {
    const std::string outputPath = ScratchPath(kOutputName);
    WriteWhole(ScratchPath(kSourceName), input);
    // Removed first, so that an output found after the run was written by this run.
    RemoveFile(outputPath);
    Converted done;
    RecordingObserver observer;
    done.result =
        Run(conversion, ScratchPath(kSourceName), encoding, observed ? &observer : nullptr);
    done.output = ReadWhole(outputPath);
    done.summary = observer.summary;
    done.diagnostics = std::move(observer.diagnostics);
    RequireOnlyFiles(done.output ? std::vector{kSourceName, kOutputName}
                                 : std::vector{kSourceName});
    return done;
}

Converted ConvertEveryWay(Conversion conversion, std::string_view input, SourceEncoding encoding,
                          std::size_t stopAt) {
    const Converted silent = Convert(conversion, input, encoding, false);
    Require(silent.result == kCompleted && silent.output.has_value(), "a readable input converts");
    Converted observed = Convert(conversion, input, encoding, true);
    Require(observed.result == silent.result && observed.output == silent.output,
            "an observer changes no output byte");
    CheckDiagnostics(input, observed);

    const std::string outputPath = ScratchPath(kOutputName);
    const std::string previous = "an output from before";
    // The observed run's count tells whether the stop is reached: with stopAt 2 it takes three
    // diagnostics, and with fewer the observer would never say no.
    if (observed.diagnostics.size() > stopAt) {
        WriteWhole(outputPath, previous);
        RecordingObserver stopping(stopAt);
        Require(Run(conversion, ScratchPath(kSourceName), encoding, &stopping) == kOutputWithheld,
                "an observer that stops the conversion withholds the output");
        Require(ReadWhole(outputPath) == previous, "a withheld output leaves the old one alone");
        RequireOnlyFiles({kSourceName, kOutputName});
    }

    // Comes after Convert because its listings expect the source file to exist.
    CheckUnreadableInput(conversion, encoding, input);
    return observed;
}

}  // namespace pluconv::fuzz
