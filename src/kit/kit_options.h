#pragma once

#include <string>

#include "io/conversion_options.h"
#include "pluconv_kit.h"

namespace pluconv::kit {

// A host's options, read as far as its size reaches, the rest at their defaults.
struct KitOptions {
    int conversion = PLUCONV_TO_BINARY;
    int scaleType = 0;
    SourceEncoding encoding = SourceEncoding::kBytes;
    SourceFormat format = SourceFormat::kSourceText;
    // The separator, the decimal comma, and whether the encoding was given
    // rather than found from the file.
    CsvDialect csv = {0, false, true};
    bool strict = false;
    bool force = false;
    bool allowEmpty = false;
    pluconv_diagnostic_callback onDiagnostic = nullptr;
    void* user = nullptr;
};

// The options, or why this build cannot run them.
struct ReadOptions {
    KitOptions options;
    std::string unsupported;  // empty when the options can run
};

ReadOptions ReadKitOptions(const pluconv_options* options);

}  // namespace pluconv::kit
