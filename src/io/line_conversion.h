#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "io/conversion_options.h"
#include "io/input_file.h"
#include "io/line_reader.h"
#include "io/output_file.h"
#include "io/result_code.h"

namespace pluconv {

// What the body of a line conversion works with.
struct LineConversion {
    LineReader& reader;
    OutputFile& output;
    Diagnostics& diagnostics;
    ConversionSummary& summary;
    SourceEncoding encoding;
    const ConversionOptions& options;
    // Set by a body whose input cannot be converted (it has said why): the
    // output is dropped and the result is kFileFailed.
    bool refused = false;
    // The output's size before its first record or line: a binary file's magic.
    std::int64_t emptySize = 0;
};

// Reports a failed file operation and gives the result for it.
int FileFailed(Diagnostics& diagnostics, DiagnosticFile file, const char* operation, int error);

// Reports why the output failed and gives the result for it.
int OutputFailed(Diagnostics& diagnostics, const OutputFile& output);

// Tells of the stale temporary files that opening the output removed.
void ReportRemovedTemporaries(Diagnostics& diagnostics, const OutputFile& output);

bool OpenOutput(OutputFile& output, const char* path, const ConversionOptions& options);

// Reports why reading the input failed and gives the result for it.
int ReadFailed(Diagnostics& diagnostics, const LineReader& reader, const InputFile& input);

// Runs `body(conversion)` over the lines of one file into another. The
// input opens first, so a source that is missing leaves the output alone;
// the output reaches its path only when reading and every write succeeded.
template <typename Body>
int RunLineConversion(const char* inputPath, const char* outputPath,
                      const ConversionOptions& options, Body&& body) noexcept {
    Diagnostics diagnostics(options.observer);
    try {
        InputFile input;
        if (options.input == InputSource::kStandardInput)
            input.OpenStandardInput(options.standardInputHead);
        else if (options.input == InputSource::kMemory)
            input.OpenMemory(options.inputBytes);
        else if (!input.Open(inputPath, options.pathEncoding))
            return FileFailed(diagnostics, DiagnosticFile::kInput, "open", input.Error());
        OutputFile output;
        if (!OpenOutput(output, outputPath, options)) return OutputFailed(diagnostics, output);
        ReportRemovedTemporaries(diagnostics, output);
        LineReader reader(input);
        ConversionSummary summary;
        LineConversion conversion{reader, output, diagnostics, summary, options.encoding, options};
        body(conversion);
        if (reader.Failed()) return ReadFailed(diagnostics, reader, input);
        if (conversion.refused) return kFileFailed;
        if (summary.linesRead == 0) summary.linesRead = reader.LineNumber();
        summary.empty = reader.LineNumber() > 0 && output.Tell() <= conversion.emptySize;
        diagnostics.Finish(summary);
        if (diagnostics.Stopped()) return kOutputWithheld;
        if (!output.Commit()) return OutputFailed(diagnostics, output);
        return kCompleted;
    } catch (...) {
        // Only memory running out can get here; the output is dropped, as
        // after any other failure.
        return kFileFailed;
    }
}

}  // namespace pluconv
