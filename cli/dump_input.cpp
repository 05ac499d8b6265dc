/*
 * Reads a dump's input, a file or standard input for "-", through one reused buffer of 64 KiB, and
 * reports a failed open or read on standard error before it returns false.
 */
#include "dump_input.h"

#include "console.h"
#include "conversion_command.h"
#include "io/platform_file.h"

namespace pluconv::cli {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

}  // namespace

bool DumpInput::Open(const std::string& path) {
    name_ = DisplayName(path, true);
    // Failed returns false, so the right side both prints the reason and gives the result.
    if (path != "-") return file_.Open(path.c_str()) || Failed();
    file_.OpenStandardInput();
    return true;
}

bool DumpInput::ReadAll(const std::function<void(const char* data, std::size_t size)>& take) {
    buffer_.resize(kPieceSize);
    for (;;) {
        const std::ptrdiff_t n = file_.Read(buffer_.data(), buffer_.size());
        if (n < 0) return Failed();
        if (n == 0) return true;
        take(buffer_.data(), static_cast<std::size_t>(n));
    }
}

bool DumpInput::Failed() {
    WriteError("pluconv: " + name_ + ": " + platform::ErrorText(file_.Error()) + "\n");
    return false;
}

}  // namespace pluconv::cli
