/*
 * Reports a failed file to the diagnostics, if there are any, and opens the output as the options
 * ask: standard output, nothing, or a path.
 */
#include "frame/line_conversion.h"

namespace pluconv {

int FileFailed(Diagnostics& diagnostics, DiagnosticFile file, const char* operation, int error) {
    if (diagnostics) {
        // An error of 0 means no system error is known, so a plain word replaces its text.
        diagnostics.ReportFileFailed(file, operation,
                                     error != 0 ? platform::ErrorText(error) : "failed");
    }
    return kFileFailed;
}

bool OpenOutput(OutputFile& output, const char* path, const ConversionOptions& options) {
    switch (options.output) {
        case OutputSink::kStandardOutput:
            output.OpenStandardOutput();
            return true;
        case OutputSink::kNothing:
            output.OpenDiscarding();
            return true;
        case OutputSink::kPath:
            break;
    }
    return output.Open(path, options.temporaryFiles);
}

}  // namespace pluconv
