#pragma once

#include "frame/input_file.h"
#include "frame/line_reader.h"
#include "frame/output_file.h"
#include "frame/result_code.h"

namespace pluconv {

// Runs `body(reader, output)` over the lines of one file into another. The
// input opens first, so a source that is missing leaves the output alone;
// the output reaches its path only when reading and every write succeeded.
template <typename Body>
int RunLineConversion(const char* inputPath, const char* outputPath, Body&& body) noexcept {
    try {
        InputFile input;
        if (!input.Open(inputPath)) return kFileFailed;
        OutputFile output;
        if (!output.Open(outputPath)) return kFileFailed;
        LineReader reader(input);
        body(reader, output);
        if (reader.Failed()) return kFileFailed;
        return output.Commit() ? kCompleted : kFileFailed;
    } catch (...) {
        // Only memory running out can get here; the output is dropped, as
        // after any other failure.
        return kFileFailed;
    }
}

}  // namespace pluconv
