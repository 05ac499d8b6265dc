#include <unistd.h>

#include <cstdio>

#include "console.h"

namespace pluconv::cli {

void WriteError(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

bool ErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void WriteOutput(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

}  // namespace pluconv::cli
