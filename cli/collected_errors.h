#pragma once

#include <string_view>

namespace pluconv::cli {

// While one lives, what the tool writes to a standard error that is no
// terminal is collected and goes out in large writes: when the buffer is
// full, before anything goes to standard output, at an interrupt and when it
// ends. A conversion that writes its output to standard output keeps a write
// for each message when standard error is the same file, as the two keep
// their order there only so.
class CollectedErrors {
public:
    explicit CollectedErrors(bool outputToStandardOutput);
    ~CollectedErrors();
    CollectedErrors(const CollectedErrors&) = delete;
    CollectedErrors& operator=(const CollectedErrors&) = delete;
};

// Takes `text` in while errors are collected; false when the caller is to
// write it itself.
bool CollectError(std::string_view text);
// Writes what was collected.
void FlushErrors();
// The same from a signal handler, which may have stopped the tool anywhere:
// a write that was under way then loses what it had not written yet.
void WriteCollectedErrorsOnSignal();

// The platform's write to standard error (console_stream.cpp); on POSIX safe
// in a signal handler.
void PutError(std::string_view bytes);

}  // namespace pluconv::cli
