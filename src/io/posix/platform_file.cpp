#include "io/platform_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/own_errors.h"
#include "io/posix/path_walk.h"
#include "io/temporary_names.h"

namespace pluconv::platform {
namespace {

constexpr int kCreateMode = 0666;  // narrowed by the umask, as any new file

int Fd(Handle h) {
    return static_cast<int>(h);
}

// SIGPIPE held back from this thread while it writes, so that a pipe or
// socket without a reader fails the write instead of ending the host; one
// that the write raised is taken back before the thread's mask returns.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
        sigset_t pending;
        pendingBefore_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalHeld() {
        if (raised_ && !pendingBefore_) {
            const int error = errno;
            const timespec now{};
            while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
            }
            errno = error;
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

    void Raised() { raised_ = true; }

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool pendingBefore_ = false;
    bool raised_ = false;
};

// The walked directory in a form that can also be synced; one that may be
// written but not listed can still hold the files.
int ReopenDirectory(int walked) {
    const int fd = openat(walked, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) return dup(walked);
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A number is taken again once its file is gone, and so the kind is asked too.
bool IsFound(const OutputPlace& place, const struct stat& s) {
    return S_ISREG(s.st_mode) && static_cast<std::uint64_t>(s.st_dev) == place.device &&
           static_cast<std::uint64_t>(s.st_ino) == place.file;
}

bool Failed(int error) {
    errno = error;
    return false;
}

// Whether renameat2 could not do what was asked here, as on a file system
// without the flag.
bool Unsupported() {
    return errno == EINVAL || errno == ENOSYS;
}

// renameat2 within the one directory, where the C library has it.
#if defined(RENAME_EXCHANGE)
constexpr unsigned kSwap = RENAME_EXCHANGE;
constexpr unsigned kNoReplace = RENAME_NOREPLACE;
int RenameWith(int at, const char* from, const char* to, unsigned how) {
    return renameat2(at, from, at, to, how);
}
#else
constexpr unsigned kSwap = 2;
constexpr unsigned kNoReplace = 1;
int RenameWith(int /*at*/, const char* /*from*/, const char* /*to*/, unsigned /*how*/) {
    errno = ENOSYS;
    return -1;
}
#endif

class KeptErrno {
public:
    KeptErrno() : error_(errno) {}
    ~KeptErrno() { errno = error_; }
    KeptErrno(const KeptErrno&) = delete;
    KeptErrno& operator=(const KeptErrno&) = delete;

private:
    int error_;
};

// The names of the temporary names' pattern in a directory; none where it
// may be written but not listed.
std::vector<std::string> TemporaryNamesIn(int held) {
    std::vector<std::string> names;
    const int listing = openat(held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return names;
    DIR* const directory = fdopendir(listing);
    if (directory == nullptr) {
        close(listing);
        return names;
    }
    while (const dirent* entry = readdir(directory))
        if (TemporaryNames::IsOne(entry->d_name)) names.emplace_back(entry->d_name);
    closedir(directory);
    return names;
}

// A process that writes such a file holds its lock until it ends.
bool RemoveIfStale(int held, const std::string& name) {
    constexpr time_t kStaleAfterSeconds = 60;
    struct stat named;
    if (fstatat(held, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != geteuid() || time(nullptr) - named.st_mtime < kStaleAfterSeconds)
        return false;
    const int fd = openat(held, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened;
    const bool stale = fstat(fd, &opened) == 0 && SameFile(opened, named) &&
                       flock(fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(held, name.c_str(), 0) == 0;
    close(fd);
    return stale;
}

}  // namespace

Handle OpenForReading(const char* path, PathEncoding /*encoding*/) {
    WalkedPath walked;
    if (!WalkPath(path, walked)) return kNoHandle;
    const int follow = walked.kernelLink ? 0 : O_NOFOLLOW;
    const int fd =
        walked.found ? openat(walked.directory, walked.name.c_str(), O_RDONLY | follow | O_CLOEXEC)
                     : -1;
    const int error = walked.found ? errno : ENOENT;
    close(walked.directory);
    errno = error;
    return fd;
}

Handle StandardInput() {
    return STDIN_FILENO;
}

Handle StandardOutput() {
    return STDOUT_FILENO;
}

std::ptrdiff_t ReadSome(Handle file, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = read(Fd(file), buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool WriteAll(Handle file, const char* data, std::size_t size, bool madeFile) {
    std::optional<PipeSignalHeld> held;
    if (!madeFile) held.emplace();
    while (size > 0) {
        const ssize_t n = write(Fd(file), data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE && held) held->Raised();
            return false;
        }
        if (n == 0) {
            errno = EIO;  // no progress, and none to expect from asking again
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SeekTo(Handle file, std::int64_t offset) {
    return lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) == offset;
}

bool SyncFile(Handle file) {
    return fdatasync(Fd(file)) == 0;
}

bool Close(Handle file) {
    return close(Fd(file)) == 0;
}

int LastError() {
    return errno;
}

void SetLastError(int error) {
    errno = error;
}

void SetNotFoundError() {
    errno = ENOENT;
}

long ProcessId() {
    return static_cast<long>(getpid());
}

// The path a process file system link gives for a regular file, walked
// again so that the new file is built in the file's own directory.
bool LinkedPath(const WalkedPath& walked, std::string& path) {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t size =
        readlinkat(walked.directory, walked.name.c_str(), buffer.data(), buffer.size());
    if (size <= 0 || buffer[0] != '/' || static_cast<std::size_t>(size) >= buffer.size())
        return Failed(size < 0 ? errno : ENOENT);
    buffer.resize(static_cast<std::size_t>(size));
    path = std::move(buffer);
    return true;
}

bool LocateOutput(const char* path, OutputPlace& place, PathEncoding /*encoding*/) {
    place = {};
    WalkedPath walked;
    if (!WalkPath(path, walked, true)) return false;
    if (walked.kernelLink && S_ISREG(walked.named.st_mode)) {
        std::string linked;
        const bool read = LinkedPath(walked, linked);
        const int error = errno;
        close(walked.directory);
        if (!read) return Failed(error);
        if (!WalkPath(linked.c_str(), walked, true)) return false;
        if (walked.kernelLink) {
            close(walked.directory);
            return Failed(ELOOP);
        }
    }
    place.throughLink = walked.kernelLink;
    if (walked.listable) {
        place.held = walked.directory;
    } else {
        place.held = ReopenDirectory(walked.directory);
        const int error = errno;
        close(walked.directory);
        if (place.held == kNoHandle) return Failed(error);
    }
    place.directory = std::move(walked.prefix);
    place.name = std::move(walked.name);
    place.path = place.directory + place.name;
    if (!walked.found) return true;
    const struct stat& existing = walked.named;
    place.kind = S_ISREG(existing.st_mode) ? OutputKind::kRegular : OutputKind::kOther;
    place.device = static_cast<std::uint64_t>(existing.st_dev);
    place.file = static_cast<std::uint64_t>(existing.st_ino);
    place.mode = existing.st_mode & 07777;
    place.owner = existing.st_uid;
    place.group = existing.st_gid;
    return true;
}

void ReleasePlace(OutputPlace& place) {
    if (place.held != kNoHandle) close(Fd(place.held));
    place.held = kNoHandle;
}

Handle OpenDirect(const OutputPlace& place) {
    // Never created here: what is written directly is there already.
    const int follow = place.throughLink ? 0 : O_NOFOLLOW;
    return openat(Fd(place.held), place.name.c_str(), O_WRONLY | O_NOCTTY | follow | O_CLOEXEC);
}

Handle OpenFound(const OutputPlace& place) {
    // Without blocking, should a FIFO have taken the name.
    const int fd = openat(Fd(place.held), place.name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) errno = kTargetChanged;
        return kNoHandle;
    }
    struct stat opened;
    const bool looked = fstat(fd, &opened) == 0;
    if (looked && IsFound(place, opened)) return fd;
    const int error = looked ? kTargetChanged : errno;
    close(fd);
    errno = error;
    return kNoHandle;
}

bool ReplacesHeldFiles() {
    return true;
}

bool MayReplace(const OutputPlace& place) {
    return faccessat(Fd(place.held), place.name.c_str(), W_OK, AT_EACCESS) == 0;
}

Handle CreateNameless(const OutputPlace& place) {
#if defined(O_TMPFILE)
    // Named later through /proc; without it there is no way to give the name.
    if (access("/proc/self/fd", X_OK) != 0) return kNoHandle;
    return openat(Fd(place.held), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kCreateMode);
#else
    (void)place;
    return kNoHandle;
#endif
}

void LockTemporary(Handle file) {
    (void)flock(Fd(file), LOCK_EX | LOCK_NB);
}

void RemoveStaleTemporaries(const OutputPlace& place, std::vector<NativePath>& removed) {
    const KeptErrno kept;
    for (const std::string& name : TemporaryNamesIn(Fd(place.held)))
        if (RemoveIfStale(Fd(place.held), name)) removed.push_back(name);
}

Handle CreateNamed(const OutputPlace& place, const NativePath& name) {
    return openat(Fd(place.held), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  kCreateMode);
}

bool LinkNameless(const OutputPlace& place, Handle file, const NativePath& name) {
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", Fd(file));
    return linkat(AT_FDCWD, self, Fd(place.held), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool NameTaken() {
    return errno == EEXIST;
}

bool HandOn(const OutputPlace& place, Handle file, const NativePath& /*name*/) {
    // Only root may give a file away, and others only to a group of their
    // own: what is refused stays this process's. The owner first, as a change
    // of owner drops the set-user and set-group bits.
    const auto owner = static_cast<uid_t>(place.owner);
    const auto group = static_cast<gid_t>(place.group);
    // Most often the new file has them already: one look instead of two changes.
    struct stat made;
    if (fstat(Fd(file), &made) == 0 && made.st_uid == owner && made.st_gid == group &&
        (made.st_mode & 07777) == static_cast<mode_t>(place.mode))
        return true;
    if (fchown(Fd(file), owner, group) != 0) (void)fchown(Fd(file), static_cast<uid_t>(-1), group);
    return fchmod(Fd(file), static_cast<mode_t>(place.mode)) == 0;
}

bool StillReplaceable(const OutputPlace& place) {
    struct stat held;
    struct stat named;
    const char* const directory = place.directory.empty() ? "." : place.directory.c_str();
    if (fstat(Fd(place.held), &held) != 0 || stat(directory, &named) != 0) return false;
    return SameFile(held, named) || Failed(ENOENT);
}

// The found file is swapped with the new one, and swapped back should what
// came out be another; where the system cannot swap, the name is looked at
// just before a plain move, which narrows the race but does not close it.
bool Replace(const OutputPlace& place, const NativePath& name) {
    const int at = Fd(place.held);
    const char* const target = place.name.c_str();
    struct stat out;
    if (place.kind == OutputKind::kNew) {
        if (RenameWith(at, name.c_str(), target, kNoReplace) == 0) return true;
        if (errno == EEXIST) return Failed(kTargetChanged);
        if (!Unsupported()) return false;
        if (fstatat(at, target, &out, AT_SYMLINK_NOFOLLOW) == 0) return Failed(kTargetChanged);
        return errno == ENOENT && renameat(at, name.c_str(), at, target) == 0;
    }
    if (RenameWith(at, name.c_str(), target, kSwap) == 0) {
        if (fstatat(at, name.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 && IsFound(place, out)) {
            unlinkat(at, name.c_str(), 0);
            return true;
        }
        // What came out goes back under its name, and the new file is left to be dropped.
        if (RenameWith(at, name.c_str(), target, kSwap) != 0)
            renameat(at, name.c_str(), at, target);
        return Failed(kTargetChanged);
    }
    if (errno == ENOENT) return Failed(kTargetChanged);
    if (!Unsupported()) return false;
    if (fstatat(at, target, &out, AT_SYMLINK_NOFOLLOW) != 0 || !IsFound(place, out))
        return Failed(kTargetChanged);
    return renameat(at, name.c_str(), at, target) == 0;
}

void SyncDirectory(const OutputPlace& place) {
    (void)fsync(Fd(place.held));
}

void RemoveNamed(const OutputPlace& place, const NativePath& name) {
    unlinkat(Fd(place.held), name.c_str(), 0);
}

void RemoveFile(const char* path) {
    unlink(path);
}

namespace {

// strerror_r comes in two forms; each overload takes one of them.
[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer) {
    return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* ErrorTextOf(const char* text, const char* /*buffer*/) {
    return text;
}

}  // namespace

std::string ErrorText(int error) {
    if (const char* own = OwnErrorText(error)) return own;
    char buffer[256] = "";
    const char* text = ErrorTextOf(strerror_r(error, buffer, sizeof buffer), buffer);
    if (text == nullptr || *text == '\0') return "error " + std::to_string(error);
    return text;
}

}  // namespace pluconv::platform
