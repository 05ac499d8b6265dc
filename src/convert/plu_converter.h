#pragma once

#include <cstdint>
#include <string_view>

#include "io/conversion_options.h"

namespace pluconv {

class OutputFile;
struct BlockHeader;
struct PluRecord;

// Runs the conversions between two paths. It borrows the caller's path
// strings, which must outlive each conversion, and keeps no other state:
// every conversion holds what it needs in its own call.
class CPluConverter {
public:
    CPluConverter() = default;
    virtual ~CPluConverter() = default;

    void SetInputPath(const char* path) { inputPath_ = path; }
    void SetOutputPath(const char* path) { outputPath_ = path; }
    // Standard streams, a diagnostic observer, the source's encoding; the
    // exported entry runs with the defaults.
    void SetOptions(const ConversionOptions& options) { options_ = options; }

    // Source text to the binary PLU file; scale type 0 is the only one.
    int ConvertToBinary(int scaleType);

    // One PLU line into one record, every numeric field starting from 0.
    // Returns 0, or -1 with `record` untouched for a line of fewer than 13 commas.
    int BuildBinaryRecord(std::string_view line, PluRecord& record) const;

    // Writes `header` with `count` records over the header at `offset` and
    // returns to the current write position.
    void RewriteBlockHeader(OutputFile& file, std::int64_t offset, int count,
                            BlockHeader& header) const;

    // Source text to scale text of type 0 or 1. Any other type shows the
    // message and returns 2 without opening a file.
    int ConvertToScaleText(int scaleType);

    // Type-0 scale text back to source text, one line per pair of record lines.
    int ConvertScaleTextToSource();

    // A spreadsheet's CSV to source text, checked as for the binary PLU file.
    int ConvertSpreadsheetToSource();

private:
    const char* inputPath_ = nullptr;
    const char* outputPath_ = nullptr;
    ConversionOptions options_;
};

}  // namespace pluconv
