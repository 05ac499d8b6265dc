#include "standard_output.h"

#include "collected_errors.h"
#include "commands.h"
#include "console.h"
#include "io/platform_file.h"

namespace pluconv::cli {
namespace {

// The tool's one standard output, and whether it failed yet.
bool failed = false;

bool Written(int error) {
    if (error == 0) return true;
    if (!failed && !IsClosedPipe(error))
        WriteError("pluconv: <stdout>: " + platform::ErrorText(error) + "\n");
    failed = true;
    return false;
}

}  // namespace

// What was said before goes out first, when both streams are one file.
bool WriteOutput(std::string_view utf8) {
    FlushErrors();
    return !failed && Written(PutOutput(utf8, true));
}

bool WriteOutputBytes(std::string_view bytes) {
    FlushErrors();
    return !failed && Written(PutOutput(bytes, false));
}

int FinishStandardOutput(int status) {
    FlushErrors();
    if (!failed) Written(CloseOutput());
    return failed ? kExitFileFailed : status;
}

}  // namespace pluconv::cli
