#pragma once

namespace pluconv::cli {

// The tool's exit statuses; 0 to 2 are the conversion's own result.
constexpr int kExitDone = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitWrongScaleType = 2;
constexpr int kExitReported = 3;  // check found something, or --strict met a warning
constexpr int kExitDiffers = 4;   // dump --diff found differences
constexpr int kExitUsage = 64;    // EX_USAGE

}  // namespace pluconv::cli
