/*
 * Gathers dump text in memory and writes it in pieces, either through the console's text path or
 * as raw bytes. Once a raw write fails, later text is discarded unwritten.
 */
#include "dump_output.h"

#include <cstddef>

#include "console.h"
#include "io/platform_file.h"

namespace pluconv::cli {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

}  // namespace

void DumpOutput::Append(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kPieceSize) Flush();
}

bool DumpOutput::Flush() {
    if (!failed_ && !pending_.empty()) {
        if (mode_ == Mode::kText) {
            WriteOutput(pending_);
        } else {
            if (!platform::WriteAll(platform::StandardOutput(), pending_.data(), pending_.size())) {
                failed_ = true;
                WriteError("pluconv: <stdout>: " + platform::ErrorText(platform::LastError()) +
                           "\n");
            }
        }
    }
    // Cleared after a failure too, so the buffer cannot grow while the dump goes on.
    pending_.clear();
    return !failed_;
}

}  // namespace pluconv::cli
