#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "collected_errors.h"
#include "console.h"
#include "io/platform_file.h"
#include "standard_output.h"

namespace pluconv::cli {

void WriteError(std::string_view utf8) {
    if (!CollectError(utf8)) PutError(utf8);
}

// write() alone, which a signal handler may call; a standard error that
// fails has nowhere to say so.
void PutError(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDERR_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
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
