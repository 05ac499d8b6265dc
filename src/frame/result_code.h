#pragma once

namespace pluconv {

// The result of every conversion, as the host sees it.
enum ResultCode : int {
    kCompleted = 0,             // ran to its end, skipped lines included
    kFileFailed = 1,            // a file could not be opened, read or written
    kUnsupportedScaleType = 2,  // the scale type names no variant of the conversion
    // Only with a diagnostic observer, which no exported entry attaches: the
    // observer stopped the conversion, and the output was dropped.
    kOutputWithheld = 3,
};

}  // namespace pluconv
