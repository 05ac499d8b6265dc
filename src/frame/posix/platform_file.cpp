/*
 * Carries out the platform file operations on POSIX descriptors. BeginOutput decides whether to
 * write in place or to a temporary file beside the final one; CommitOutput then renames that file
 * over the final path, and AbandonOutput removes it. An empty finalPath marks an output written in
 * place. Errors travel in errno, which is why the clean-up steps save and restore it.
 */
#include "frame/platform_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "frame/temporary_names.h"

namespace pluconv::platform {
namespace {

constexpr int kCreateMode = 0666;  // narrowed by the umask, as any new file

int Fd(Handle h) {
    return static_cast<int>(h);
}

Handle CreateTemporaryBeside(const std::string& finalPath, std::string& tempPath) {
    const TemporaryNames names(finalPath, static_cast<long>(getpid()));
    for (unsigned attempt = 0; attempt < TemporaryNames::kAttempts; ++attempt) {
        tempPath = names.Name(attempt);
        // O_EXCL makes the call fail with EEXIST rather than open a file that is already there;
        // only that error is worth another name.
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kCreateMode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    // An empty tempPath keeps a later AbandonOutput from unlinking a file this call did not
    // create.
    tempPath.clear();
    return kNoHandle;
}

bool OpenDirect(const char* path, OutputTarget& target) {
    target.finalPath.clear();
    target.tempPath.clear();
    target.file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kCreateMode);
    return target.file != kNoHandle;
}

bool OpenReplacing(const std::string& finalPath, const struct stat* existing,
                   OutputTarget& target) {
    target.finalPath = finalPath;
    target.file = CreateTemporaryBeside(finalPath, target.tempPath);
    if (target.file == kNoHandle) return false;
    // The rename puts a new file in the old one's place, so the old permissions are copied over.
    // The mask drops the file type: 0100640 becomes 0640.
    if (existing != nullptr && fchmod(Fd(target.file), existing->st_mode & 07777) != 0) {
        AbandonOutput(target);
        return false;
    }
    return true;
}

}  // namespace

Handle OpenForReading(const char* path) {
    return open(path, O_RDONLY | O_CLOEXEC);
}

Handle StandardInput() {
    return STDIN_FILENO;
}

std::ptrdiff_t ReadSome(Handle file, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = read(Fd(file), buffer, size);
        // A signal that arrives before any data is no read error, so the read is repeated; a short
        // count is returned as it is.
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool WriteAll(Handle file, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(Fd(file), data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data: if 400 of 1000 bytes go out, the next round
        // sends 600 from byte 400 on.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SeekTo(Handle file, std::int64_t offset) {
    return lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) == offset;
}

bool Close(Handle file) {
    return close(Fd(file)) == 0;
}

bool BeginOutput(const char* path, OutputTarget& target) {
    struct stat link;
    // lstat sees a symbolic link itself, where stat would follow it and hide that the path is a
    // link.
    if (lstat(path, &link) != 0) {
        if (errno != ENOENT) return false;
        return OpenReplacing(path, nullptr, target);
    }
    std::string finalPath = path;
    struct stat named = link;
    if (S_ISLNK(link.st_mode)) {
        char* resolved = realpath(path, nullptr);
        // A dangling link: opening through it creates the file it names.
        if (resolved == nullptr) return OpenDirect(path, target);
        // Renaming over the link would replace the link. With the resolved path, the file it
        // points to is replaced and the link stays.
        finalPath = resolved;
        std::free(resolved);
        if (stat(finalPath.c_str(), &named) != 0) return false;
    }
    // A directory takes this way too, and opening it for writing fails.
    if (!S_ISREG(named.st_mode)) return OpenDirect(finalPath.c_str(), target);
    return OpenReplacing(finalPath, &named, target);
}

void BeginStandardOutput(OutputTarget& target) {
    target = {};
    target.file = STDOUT_FILENO;
    target.borrowed = true;
}

bool CommitOutput(OutputTarget& target) {
    const int fd = Fd(target.file);
    // Forgotten before closing, so a later AbandonOutput can't close a descriptor number that may
    // by then belong to another file.
    target.file = kNoHandle;
    if (target.borrowed) return true;
    if (target.finalPath.empty()) return close(fd) == 0;
    int error = 0;
    // The data is synced before the rename; otherwise a crash could leave the final name on a file
    // whose contents never reached the disk.
    if (fdatasync(fd) != 0) error = errno;
    // Closes even when the sync failed, so the descriptor doesn't leak, but keeps the earlier
    // error.
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(target.tempPath.c_str(), target.finalPath.c_str()) == 0) {
        target.tempPath.clear();
        return true;
    }
    // Still 0 here means that sync and close went well and the rename failed.
    if (error == 0) error = errno;
    unlink(target.tempPath.c_str());
    target.tempPath.clear();
    // The unlink may have changed errno, and LastError has to give the real cause.
    errno = error;
    return false;
}

void AbandonOutput(OutputTarget& target) {
    const int error = errno;
    if (target.file != kNoHandle && !target.borrowed) close(Fd(target.file));
    target.file = kNoHandle;
    if (!target.tempPath.empty()) unlink(target.tempPath.c_str());
    target.tempPath.clear();
    errno = error;
}

int LastError() {
    return errno;
}

namespace {

// strerror_r comes in two forms; each overload takes one of them.
[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer) {
    return result == 0 ? buffer : nullptr;
}
// This form returns the text itself, which need not be in the buffer, so the buffer is ignored.
[[maybe_unused]] const char* ErrorTextOf(const char* text, const char* /*buffer*/) {
    return text;
}

}  // namespace

std::string ErrorText(int error) {
    char buffer[256] = "";
    const char* text = ErrorTextOf(strerror_r(error, buffer, sizeof buffer), buffer);
    // With no text to be had, the number is still reported: 5 gives "error 5".
    if (text == nullptr || *text == '\0') return "error " + std::to_string(error);
    return text;
}

}  // namespace pluconv::platform
