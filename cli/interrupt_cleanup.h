#pragma once

#include <forward_list>

#include "io/output_target.h"

namespace pluconv::cli {

// Removes the conversion's temporary file when an interrupt ends the tool
// (SIGINT, SIGTERM or SIGHUP; on Windows Ctrl+C, Ctrl+Break or a console
// closed), which then ends as the interrupt would have ended it. On Linux
// the file has no name until it is complete, so there is seldom any. On
// POSIX the handler also writes the messages collected for standard error; a
// Windows console event, handled beside the conversion, goes without them.
class InterruptCleanup : public TemporaryFileWatcher {
public:
    InterruptCleanup();
    ~InterruptCleanup() override;
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    void Staged(const platform::NativePath::value_type* path) override;

private:
    // Every name told stays until the tool ends: a handler may be reading one.
    std::forward_list<platform::NativePath> names_;
};

// The temporary file's path, or nullptr; safe in a signal handler.
const platform::NativePath::value_type* StagedPath();

// The platform's handlers, which remove StagedPath(); installed once.
void InstallInterruptHandlers();

}  // namespace pluconv::cli
