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

bool OutputTarget::Begin(const char* path, TemporaryFileWatcher* watcher, const ReplaceCheck* check,
                         platform::PathEncoding encoding) {
    Abandon();
    watcher_ = watcher;
    refusal_.clear();
    removed_.clear();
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
    if ((replacing && check != nullptr && !Check(*check)) ||
        (replacing && !platform::MayReplace(place_)) || !CreateTemporary() ||
        (replacing && !platform::HandOn(place_, file_, temporaryName_))) {
        Abandon();
        return false;
    }
    return true;
}

// A read that fails tells the system's reason, never that the file is foreign.
bool OutputTarget::Check(const ReplaceCheck& check) {
    const platform::Handle found = platform::OpenFound(place_);
    if (found == kNoHandle) return false;
    std::string head(ReplaceCheck::kHeadSize, '\0');
    std::size_t size = 0;
    std::ptrdiff_t n = 1;
    while (size < head.size() && n > 0) {
        n = platform::ReadSome(found, head.data() + size, head.size() - size);
        if (n > 0) size += static_cast<std::size_t>(n);
    }
    // Held open until the commit, so that its number is not given to
    // another file meanwhile.
    checked_ = found;
    if (n < 0) return false;
    head.resize(size);
    refusal_ = check.Refusal(head);
    return refusal_.empty();
}

void OutputTarget::BeginStandardOutput() {
    Abandon();
    file_ = platform::StandardOutput();
    mode_ = Mode::kBorrowed;
}

// Only a conversion that names its temporary file from the start looks for
// those that others left: without a name, none is ever left.
bool OutputTarget::CreateTemporary() {
    file_ = platform::CreateNameless(place_);
    if (file_ != kNoHandle) {
        platform::LockTemporary(file_);
        return true;
    }
    platform::RemoveStaleTemporaries(place_, removed_);
    return TakeTemporaryName([this](const platform::NativePath& name) {
        file_ = platform::CreateNamed(place_, name);
        if (file_ == kNoHandle) return false;
        platform::LockTemporary(file_);
        return true;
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
    if (!platform::ReplacesHeldFiles()) ReleaseChecked();
    done = done && platform::StillReplaceable(place_) && platform::Replace(place_, temporaryName_);
    if (!done) {
        const KeptError kept;
        DropTemporary();
        ReleaseChecked();
        platform::ReleasePlace(place_);
        return false;
    }
    temporaryName_.clear();
    Announce(nullptr);
    ReleaseChecked();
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
        ReleaseChecked();
        platform::ReleasePlace(place_);
    }
}

void OutputTarget::ReleaseChecked() {
    if (checked_ != kNoHandle) platform::Close(std::exchange(checked_, kNoHandle));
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
