#pragma once

#include <string>
#include <vector>

#include "pluconv.h"

// The tool's sub-commands, as main.cpp hands them their parsed arguments;
// each returns the tool's exit status.
namespace pluconv::cli {

// The tool's exit statuses; 0 to 2 are the conversion's own result.
constexpr int kExitDone = PLUCONV_RESULT_COMPLETED;
constexpr int kExitFileFailed = PLUCONV_RESULT_FILE_FAILED;
constexpr int kExitWrongScaleType = PLUCONV_RESULT_UNSUPPORTED_SCALE_TYPE;
constexpr int kExitReported =
    3;  // check found something, --strict met a warning, or nothing converted
constexpr int kExitDiffers = 4;  // dump --diff found differences
constexpr int kExitUsage = 64;   // EX_USAGE

// to-binary, to-scale-text and from-scale-text: one file read, another written.
enum class Conversion { kToBinary, kToScaleText, kFromScaleText, kImport };

// How a forward conversion reads its input: --from, --separator, --decimal-comma.
struct InputFormatArguments {
    std::string from;       // "source" or "csv"; empty: found from the file
    std::string separator;  // ",", ";" or "tab"; empty: found from the file
    bool decimalComma = false;
    bool encodingGiven = false;  // --encoding was given
};

struct ConversionArguments {
    std::string input;   // "-" for standard input
    std::string output;  // "-" for standard output
    bool quiet = false;
    bool strict = false;
    bool force = false;
    bool allowEmpty = false;  // write an output of nothing from an input of something
    bool verbose = false;     // the summary line even when standard error is no terminal
    std::string encoding = "windows-1251";
    std::string scaleType;  // to-scale-text's --type, a checked decimal integer
    InputFormatArguments format;
};

// Runs the conversion on a converter holding both paths, with the tool's
// diagnostics attached; its result becomes the exit status.
int RunConversion(Conversion conversion, const ConversionArguments& args);

struct CheckArguments {
    std::string source;
    std::string target = "binary";  // or a checked decimal integer
    bool quiet = false;
    bool strict = false;  // what check always does: a warning fails, a note never does
    std::string encoding = "windows-1251";
    InputFormatArguments format;
};

// A conversion that writes nothing, and a summary line of what it met.
int RunCheck(const CheckArguments& args);

struct DumpArguments {
    std::string binary;
    std::vector<std::string> diff;
    std::string scaleText;
    std::string format = "table";
    std::string codePage = "1251";
    // --format spreadsheet's dialect.
    std::string separator;
    bool decimalComma = false;
    bool byteOrderMark = false;
};

// A binary PLU file shown, two compared, or type-0 scale text checked.
int RunDump(const DumpArguments& args);

}  // namespace pluconv::cli
