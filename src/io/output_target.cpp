#include "io/output_target.h"

#include <functional>
#include <utility>

#include "io/temporary_names.h"

namespace pluconv {
namespace {

using platform::kNoHandle;

// Keeps the error of the call that failed while the cleanup after it runs.
class KeptError {
public:
    KeptError() : error_(platform::LastError()) {}
    ~KeptError() { platform::SetLastError(error_); }
    KeptError(const KeptError&) = delete;
    KeptError& operator=(const KeptError&) = delete;

private:
    int error_;
};

}  // namespace

bool OutputTarget::Begin(const char* path, TemporaryFileWatcher* watcher,
                         platform::PathEncoding encoding) {
    Abandon();
    watcher_ = watcher;
    // The system would take an empty path for the working directory's entry.
    if (path == nullptr || *path == '\0') {
        platform::SetNotFoundError();
        return false;
    }
    if (!platform::LocateOutput(path, place_, encoding)) return false;
    if (place_.kind == platform::OutputKind::kOther) {
        file_ = platform::OpenDirect(place_);
        platform::ReleasePlace(place_);
        if (file_ == kNoHandle) return false;
        mode_ = Mode::kDirect;
        return true;
    }
    mode_ = Mode::kStaged;
    const bool replacing = place_.kind == platform::OutputKind::kRegular;
    if ((replacing && !platform::MayReplace(place_)) || !CreateTemporary() ||
        (replacing && !platform::HandOn(place_, file_, temporaryName_))) {
        Abandon();
        return false;
    }
    return true;
}

void OutputTarget::BeginStandardOutput() {
    Abandon();
    file_ = platform::StandardOutput();
    mode_ = Mode::kBorrowed;
}

bool OutputTarget::CreateTemporary() {
    file_ = platform::CreateNameless(place_);
    if (file_ != kNoHandle) return true;
    return TakeTemporaryName([this](const platform::NativePath& name) {
        file_ = platform::CreateNamed(place_, name);
        return file_ != kNoHandle;
    });
}

// A nameless file gets its name only now, complete: until then a process
// that ends leaves nothing of it.
bool OutputTarget::NameTemporary() {
    if (!temporaryName_.empty()) return true;
    return TakeTemporaryName([this](const platform::NativePath& name) {
        return platform::LinkNameless(place_, file_, name);
    });
}

// Fresh temporary names until `take` succeeds with one or fails for another
// reason than the name being taken. Each is told before it is taken, so that
// no moment goes untold.
bool OutputTarget::TakeTemporaryName(const std::function<bool(const platform::NativePath&)>& take) {
    const TemporaryNames names;
    for (unsigned attempt = 0; attempt < TemporaryNames::kAttempts; ++attempt) {
        const platform::NativePath name = names.Name(attempt);
        Announce(&name);
        if (take(name)) {
            temporaryName_ = name;
            return true;
        }
        if (!platform::NameTaken()) break;
    }
    const KeptError kept;
    Announce(nullptr);
    return false;
}

bool OutputTarget::Commit() {
    const Mode mode = std::exchange(mode_, Mode::kClosed);
    const platform::Handle file = std::exchange(file_, kNoHandle);
    switch (mode) {
        case Mode::kClosed:
            return false;
        case Mode::kBorrowed:
            return true;
        case Mode::kDirect:
            return platform::Close(file);
        case Mode::kStaged:
            break;
    }
    file_ = file;
    bool done = platform::SyncFile(file_) && NameTemporary();
    if (done) {
        done = platform::Close(std::exchange(file_, kNoHandle));
    } else {
        const KeptError kept;
        platform::Close(std::exchange(file_, kNoHandle));
    }
    done = done && platform::StillReplaceable(place_) && platform::Replace(place_, temporaryName_);
    if (!done) {
        const KeptError kept;
        DropTemporary();
        platform::ReleasePlace(place_);
        return false;
    }
    temporaryName_.clear();
    Announce(nullptr);
    platform::SyncDirectory(place_);
    platform::ReleasePlace(place_);
    return true;
}

void OutputTarget::Abandon() {
    const KeptError kept;
    const Mode mode = std::exchange(mode_, Mode::kClosed);
    const platform::Handle file = std::exchange(file_, kNoHandle);
    if ((mode == Mode::kDirect || mode == Mode::kStaged) && file != kNoHandle)
        platform::Close(file);
    if (mode == Mode::kStaged) {
        DropTemporary();
        platform::ReleasePlace(place_);
    }
}

void OutputTarget::DropTemporary() {
    if (temporaryName_.empty()) return;
    platform::RemoveNamed(place_, temporaryName_);
    temporaryName_.clear();
    Announce(nullptr);
}

void OutputTarget::Announce(const platform::NativePath* name) const {
    if (watcher_ == nullptr) return;
    if (name == nullptr) {
        watcher_->Staged(nullptr);
        return;
    }
    try {
        const platform::NativePath path = place_.directory + *name;
        watcher_->Staged(path.c_str());
    } catch (...) {
        // Out of memory, perhaps in a destructor: the name goes untold.
        watcher_->Staged(nullptr);
    }
}

}  // namespace pluconv
