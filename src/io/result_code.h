#pragma once

#include "pluconv.h"

namespace pluconv {

// The result of every conversion, as the host sees it; the public header
// holds the values.
enum ResultCode : int {
    kCompleted = PLUCONV_RESULT_COMPLETED,     // ran to its end, skipped lines included
    kFileFailed = PLUCONV_RESULT_FILE_FAILED,  // a file could not be opened, read or written
    kUnsupportedScaleType = PLUCONV_RESULT_UNSUPPORTED_SCALE_TYPE,  // no such scale type
    // Only with a diagnostic observer, which no exported entry attaches: the
    // observer stopped the conversion, and the output was dropped.
    kOutputWithheld = 3,
};

}  // namespace pluconv
