/*
 * Opens the output that the options name, and turns failed file operations into kFileFailed, with
 * a report when diagnostics are on. RunLineConversion() calls OpenOutput() once the input is open,
 * ReportRemovedTemporaries() right after it, and ReadFailed() when the body has returned and the
 * reader has failed.
 */
#include "io/line_conversion.h"

#include <string>

namespace pluconv {

int FileFailed(Diagnostics& diagnostics, DiagnosticFile file, const char* operation, int error) {
    if (diagnostics) {
        // Zero means that no system error was recorded, as when InputFile::Open() is given a null
        // path.
        diagnostics.ReportFileFailed(file, operation,
                                     error != 0 ? platform::ErrorText(error) : "failed");
    }
    return kFileFailed;
}

int OutputFailed(Diagnostics& diagnostics, const OutputFile& output) {
    if (diagnostics)
        diagnostics.ReportFileFailed(DiagnosticFile::kOutput, output.FailedOperation(),
                                     output.Reason());
    return kFileFailed;
}

void ReportRemovedTemporaries(Diagnostics& diagnostics, const OutputFile& output) {
    for (const platform::NativePath& name : output.RemovedTemporaries())
        diagnostics.ReportStaleTemporary(std::string(name.begin(), name.end()));
}

bool OpenOutput(OutputFile& output, const char* path, const ConversionOptions& options) {
    switch (options.output) {
        case OutputSink::kStandardOutput:
            output.OpenStandardOutput();
            return true;
        case OutputSink::kNothing:
            output.OpenDiscarding();
            return true;
        case OutputSink::kMemory:
            // Choosing kMemory requires outputBytes to be set, since it is dereferenced here.
            output.OpenMemory(*options.outputBytes);
            return true;
        case OutputSink::kPath:
            break;
    }
    // The other sinks count as opened at once; only a path can make this function return false.
    return output.Open(path, options.temporaryFiles, options.replaceCheck, options.pathEncoding);
}

int ReadFailed(Diagnostics& diagnostics, const LineReader& reader, const InputFile& input) {
    if (reader.HowItFailed() != LineReader::Failure::kLineTooLong)
        return FileFailed(diagnostics, DiagnosticFile::kInput, "read", input.Error());
    if (diagnostics) {
        // The reader counts the line before it fails on it, so LineNumber() names the long line
        // itself.
        diagnostics.Report(DiagnosticKind::kLineTooLong, reader.LineNumber(),
                           LineReader::kMaxLineLength + 1,
                           "the line is longer than " + std::to_string(LineReader::kMaxLineLength) +
                               " bytes, the most a line may have: the conversion fails",
                           {{"limit", std::to_string(LineReader::kMaxLineLength)}});
    }
    return kFileFailed;
}

}  // namespace pluconv
