#include "standard_output.h"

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

bool WriteOutput(std::string_view utf8) {
    return !failed && Written(PutOutput(utf8, true));
}

bool WriteOutputBytes(std::string_view bytes) {
    return !failed && Written(PutOutput(bytes, false));
}

int FinishStandardOutput(int status) {
    if (!failed) Written(CloseOutput());
    return failed ? kExitFileFailed : status;
}

}  // namespace pluconv::cli
