#include "io/platform_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pluconv::platform {
namespace {

constexpr int kCreateMode = 0666;  // narrowed by the umask, as any new file
constexpr int kMaxLinks = 40;      // as the kernel follows them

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

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The target of a link, or false with errno set.
bool ReadLink(const std::string& link, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t size = readlink(link.c_str(), buffer.data(), buffer.size());
        if (size < 0) return false;
        if (static_cast<std::size_t>(size) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(size));
            target = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Follows links from `path` to the name they end at, which may not exist
// yet: a dangling link names the file that writing through it would create.
// Sets `found` when something exists there.
bool FollowLinks(std::string& path, struct stat& named, bool& found) {
    for (int links = 0;; ++links) {
        if (lstat(path.c_str(), &named) != 0) {
            found = false;
            return errno == ENOENT;
        }
        found = true;
        if (!S_ISLNK(named.st_mode)) return true;
        if (links == kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        std::string target;
        if (!ReadLink(path, target)) return false;
        path = target.starts_with('/') ? target : DirectoryOf(path) + target;
    }
}

int OpenDirectory(const std::string& directory) {
    const char* const name = directory.empty() ? "." : directory.c_str();
    const int fd = open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#if defined(O_PATH)
    // A directory that may be written but not listed can still hold the files.
    if (fd < 0 && errno == EACCES) return open(name, O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

Handle OpenForReading(const char* path, PathEncoding /*bytes either way*/) {
    return open(path, O_RDONLY | O_CLOEXEC);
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

bool WriteAll(Handle file, const char* data, std::size_t size) {
    PipeSignalHeld held;
    while (size > 0) {
        const ssize_t n = write(Fd(file), data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE) held.Raised();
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

bool LocateOutput(const char* path, OutputPlace& place, PathEncoding /*bytes either way*/) {
    place = {};
    std::string named = path;
    struct stat existing;
    bool found = false;
    if (!FollowLinks(named, existing, found)) return false;
    if (found && !S_ISREG(existing.st_mode)) {
        place.kind = OutputKind::kOther;
        place.path = std::move(named);
        return true;
    }
    place.kind = found ? OutputKind::kRegular : OutputKind::kNew;
    place.directory = DirectoryOf(named);
    place.name = named.substr(place.directory.size());
    if (place.name.empty()) {  // "dir/": no file could be made under that name
        errno = EISDIR;
        return false;
    }
    place.path = std::move(named);
    if (found) {
        place.mode = existing.st_mode & 07777;
        place.owner = existing.st_uid;
        place.group = existing.st_gid;
    }
    place.held = OpenDirectory(place.directory);
    return place.held != kNoHandle;
}

void ReleasePlace(OutputPlace& place) {
    if (place.held != kNoHandle) close(Fd(place.held));
    place.held = kNoHandle;
}

Handle OpenDirect(const OutputPlace& place) {
    // Never created here: what is written directly is there already.
    return open(place.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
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
    if (fchown(Fd(file), owner, group) != 0) (void)fchown(Fd(file), static_cast<uid_t>(-1), group);
    return fchmod(Fd(file), static_cast<mode_t>(place.mode)) == 0;
}

bool StillReplaceable(const OutputPlace& place) {
    struct stat held;
    struct stat named;
    const char* const directory = place.directory.empty() ? "." : place.directory.c_str();
    if (fstat(Fd(place.held), &held) != 0 || stat(directory, &named) != 0) return false;
    if (!SameFile(held, named)) {
        errno = ENOENT;  // the directory that holds the new file is no longer at the path
        return false;
    }
    struct stat now;
    if (fstatat(Fd(place.held), place.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISREG(now.st_mode) || S_ISLNK(now.st_mode)) return true;
    errno = EEXIST;  // a device or the like took the name: it is never replaced
    return false;
}

bool Replace(const OutputPlace& place, const NativePath& name) {
    return renameat(Fd(place.held), name.c_str(), Fd(place.held), place.name.c_str()) == 0;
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
    char buffer[256] = "";
    const char* text = ErrorTextOf(strerror_r(error, buffer, sizeof buffer), buffer);
    if (text == nullptr || *text == '\0') return "error " + std::to_string(error);
    return text;
}

}  // namespace pluconv::platform
