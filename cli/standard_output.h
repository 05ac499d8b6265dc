#pragma once

#include <string_view>

namespace pluconv::cli {

// Everything the tool writes to standard output goes through here, so that
// one failed write, flush or close is told once and fails the run: a full
// disk must not leave a cut file behind an exit status of 0. A reader that
// went away (`dump | head`) fails the run too, but says nothing.

// The platform's write of the bytes (console_stream.cpp): 0, or the
// system's error. `text` is for what a Windows console shows as characters.
int PutOutput(std::string_view bytes, bool text);
// Flushes and closes what the platform still holds: 0, or the error.
int CloseOutput();
// Whether the error means that nobody reads the output any more.
bool IsClosedPipe(int error);

// The exit status of a run whose command ended with `status`: 1 once
// anything written to standard output was lost.
int FinishStandardOutput(int status);

}  // namespace pluconv::cli
