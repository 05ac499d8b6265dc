#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "io/platform_file.h"

namespace pluconv {

// Told where an output's temporary file is, so that a tool can remove it
// when a signal ends the process: its path before the file can exist under
// it, and nullptr once nothing is there any more. The path is valid only
// during the call.
class TemporaryFileWatcher {
public:
    virtual ~TemporaryFileWatcher() = default;
    virtual void Staged(const platform::NativePath::value_type* path) = 0;
};

// Whether an existing regular file may be replaced, told by what it holds.
// It is asked about the very file that the commit replaces or fails.
class ReplaceCheck {
public:
    static constexpr std::size_t kHeadSize = 4096;

    virtual ~ReplaceCheck() = default;
    // Why the file must stay, as the text of a message, or empty to replace
    // it; `head` is its first bytes, kHeadSize or all there are.
    virtual std::string Refusal(std::string_view head) const = 0;
};

// Where an output goes. A regular file (or a new one) is built beside its
// target and moved over it on commit, so that until then the target stays
// as it was; anything else that exists under the name (a device, a FIFO) is
// written as it stands; standard output is borrowed, never closed.
class OutputTarget {
public:
    OutputTarget() = default;
    ~OutputTarget() { Abandon(); }
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    // `watcher`, when given, is borrowed until the output is committed or
    // abandoned; `check`, when given, only during the call.
    bool Begin(const char* path, TemporaryFileWatcher* watcher, const ReplaceCheck* check,
               platform::PathEncoding encoding);
    void BeginStandardOutput();
    platform::Handle File() const { return file_; }
    // The output is a file of its own making, not a device, FIFO or stream.
    bool MadeFile() const { return mode_ == Mode::kStaged; }

    // Syncs and closes the file and moves it into place. After a failure
    // nothing is left of it and an existing target is as it was.
    bool Commit();
    // Closes and removes the temporary file; a direct output is only closed.
    void Abandon();
    // Why Begin() failed, when it was the check that refused the file.
    const std::string& Refusal() const { return refusal_; }
    // The stale temporary files that Begin() removed beside the target.
    const std::vector<platform::NativePath>& Removed() const { return removed_; }

private:
    enum class Mode { kClosed, kBorrowed, kDirect, kStaged };

    bool Check(const ReplaceCheck& check);
    void ReleaseChecked();
    bool CreateTemporary();
    bool NameTemporary();
    bool TakeTemporaryName(const std::function<bool(const platform::NativePath&)>& take);
    void DropTemporary();
    void Announce(const platform::NativePath* name) const;

    Mode mode_ = Mode::kClosed;
    platform::Handle file_ = platform::kNoHandle;
    platform::OutputPlace place_;
    platform::NativePath temporaryName_;  // empty while the file has no name
    TemporaryFileWatcher* watcher_ = nullptr;
    std::string refusal_;
    std::vector<platform::NativePath> removed_;
    platform::Handle checked_ = platform::kNoHandle;  // the file the check read
};

}  // namespace pluconv
