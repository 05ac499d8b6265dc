#include "io/posix/path_walk.h"

#include <fcntl.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "io/own_errors.h"

namespace pluconv::platform {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows them

// The names of a path, last first, so that a link's names are pushed in its place.
// A path that ends in '/' names the directory itself, as ".".
void PushNames(std::string_view path, std::vector<std::string>& pending) {
    if (path.empty() || path.ends_with('/')) pending.emplace_back(".");
    std::size_t end = path.size();
    while (end > 0) {
        const std::size_t slash = path.rfind('/', end - 1);
        const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
        if (end > start) pending.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        end = slash;
    }
}

// The sticky-directory rule of the kernel's protected_symlinks.
bool MayFollow(int directory, const struct stat& link) {
    struct stat held;
    if (fstat(directory, &held) != 0) return false;
    const bool shared = (held.st_mode & S_ISVTX) != 0 && (held.st_mode & S_IWOTH) != 0;
    if (!shared || link.st_uid == geteuid() || link.st_uid == held.st_uid) return true;
    errno = kLinkNotFollowed;
    return false;
}

bool ReadLinkAt(int directory, const std::string& name, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t size = readlinkat(directory, name.c_str(), buffer.data(), buffer.size());
        if (size < 0) return false;
        if (static_cast<std::size_t>(size) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(size));
            target = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// A link of /proc stands for an open file or a process's directory; it
// never passes through a directory that others may write.
bool InProcessFileSystem(int directory) {
#if defined(__linux__)
    constexpr long kProcMagic = 0x9fa0;
    struct statfs system;
    return fstatfs(directory, &system) == 0 && static_cast<long>(system.f_type) == kProcMagic;
#else
    (void)directory;
    return false;
#endif
}

// A directory of the walk: only found, or, where it holds the last name
// and the caller asks, open to be synced too, as far as this process may
// list it.
int OpenDirectoryAt(int at, const char* name, bool syncable, bool& listable) {
    constexpr int kFlags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    listable = false;
    if (syncable) {
        const int fd = openat(at, name, O_RDONLY | kFlags);
        if (fd >= 0 || errno != EACCES) {
            listable = fd >= 0;
            return fd;
        }
    }
    return openat(at, name, O_PATH | kFlags);
}

int OpenRoot(bool absolute, bool syncable, bool& listable) {
    return OpenDirectoryAt(AT_FDCWD, absolute ? "/" : ".", syncable, listable);
}

// The directories of a path that holds no link at all, opened in one call
// where the kernel can refuse every link on the way; -1 where it does not
// or cannot, and the names are then walked one at a time. `names` is last
// first, the last one not a directory of the path. Gives the prefix the
// walk would build.
int OpenLinklessDirectories(bool absolute, const std::vector<std::string>& names, bool syncable,
                            std::string& prefix) {
#if defined(__linux__) && defined(SYS_openat2)
    if (names.size() < 2) return -1;
    std::string directories = absolute ? "/" : "";
    std::string walked = directories;
    for (auto name = names.rbegin(); name != names.rend() - 1; ++name) {
        directories += *name + "/";
        if (*name != ".") walked += *name + "/";
    }
    struct open_how how {};
    how.flags =
        static_cast<std::uint64_t>((syncable ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const auto fd =
        static_cast<int>(syscall(SYS_openat2, AT_FDCWD, directories.c_str(), &how, sizeof how));
    if (fd >= 0) prefix = std::move(walked);
    return fd;
#else
    (void)absolute;
    (void)names;
    (void)syncable;
    (void)prefix;
    return -1;
#endif
}

// Closes the descriptor it holds on every way out.
class HeldDirectory {
public:
    explicit HeldDirectory(int fd) : fd_(fd) {}
    ~HeldDirectory() {
        if (fd_ >= 0) close(fd_);
    }
    HeldDirectory(const HeldDirectory&) = delete;
    HeldDirectory& operator=(const HeldDirectory&) = delete;

    int Get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

bool WalkPath(const char* path, WalkedPath& walked, bool syncable) {
    walked = {};
    std::vector<std::string> pending;
    PushNames(path, pending);
    bool listable = false;
    std::string prefix = *path == '/' ? "/" : "";
    HeldDirectory directory(OpenLinklessDirectories(*path == '/', pending, syncable, prefix));
    if (directory.Get() >= 0) {
        listable = syncable;
        pending.erase(pending.begin() + 1, pending.end());
    } else {
        directory.Reset(OpenRoot(*path == '/', syncable && pending.size() == 1, listable));
    }
    if (directory.Get() < 0) return false;
    int links = 0;
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        const bool last = pending.empty();
        if (name == "." && !last) continue;
        if (!last) {
            // A directory on the way is opened straight away, never through a
            // link: only what cannot be opened so is looked at.
            bool opened = false;
            const int next = OpenDirectoryAt(directory.Get(), name.c_str(),
                                             syncable && pending.size() == 1, opened);
            if (next >= 0) {
                directory.Reset(next);
                listable = opened;
                prefix += name + "/";
                continue;
            }
            if (errno != ENOTDIR && errno != ELOOP) return false;
        }
        const int error = errno;
        struct stat named;
        if (fstatat(directory.Get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!last || errno != ENOENT) return false;
            walked.name = std::move(name);
            break;
        }
        if (S_ISLNK(named.st_mode) && InProcessFileSystem(directory.Get())) {
            if (last) {
                if (fstatat(directory.Get(), name.c_str(), &named, 0) != 0) return false;
                walked.found = true;
                walked.kernelLink = true;
                walked.named = named;
                walked.name = std::move(name);
                break;
            }
            const int next =
                openat(directory.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (next < 0) return false;
            directory.Reset(next);
            listable = false;
            prefix += name + "/";
            continue;
        }
        if (S_ISLNK(named.st_mode)) {
            std::string target;
            if (!MayFollow(directory.Get(), named)) return false;
            if (++links > kMaxLinks) {
                errno = ELOOP;
                return false;
            }
            if (!ReadLinkAt(directory.Get(), name, target)) return false;
            PushNames(target, pending);
            if (target.starts_with('/')) {
                directory.Reset(OpenRoot(true, false, listable));
                if (directory.Get() < 0) return false;
                prefix = "/";
            }
            continue;
        }
        if (!last) {
            // Not a directory, nor a link: as the kernel tells it.
            errno = error;
            return false;
        }
        walked.found = true;
        walked.named = named;
        walked.name = std::move(name);
        break;
    }
    walked.prefix = std::move(prefix);
    walked.listable = listable;
    walked.directory = directory.Release();
    return true;
}

}  // namespace pluconv::platform
