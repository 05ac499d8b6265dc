#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "console.h"
#include "io/platform_file.h"
#include "standard_output.h"

namespace pluconv::cli {

void WriteError(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

bool ErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

// Past the C library's buffer, so that each write's own error is seen, and
// without the signal that a pipe nobody reads would raise.
int PutOutput(std::string_view bytes, bool /*text*/) {
    if (std::fflush(stdout) != 0) return errno;
    if (platform::WriteAll(platform::StandardOutput(), bytes.data(), bytes.size())) return 0;
    return errno;
}

// What the option parser wrote goes out first; a file system may tell of a
// lost write only when the file is closed.
int CloseOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return errno != 0 ? errno : EIO;
    if (close(STDOUT_FILENO) != 0 && errno != EBADF && errno != EINTR) return errno;
    return 0;
}

bool IsClosedPipe(int error) {
    return error == EPIPE;
}

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace pluconv::cli
