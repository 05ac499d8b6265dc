/*
 * Takes a file's identity from its device, inode, type and size, by path or by open descriptor.
 */
#include <sys/stat.h>

#include "target_guard.h"

namespace pluconv::cli {
namespace {

FileIdentity From(const struct stat& s) {
    return {static_cast<std::uint64_t>(s.st_dev), static_cast<std::uint64_t>(s.st_ino),
            S_ISREG(s.st_mode), static_cast<std::uint64_t>(s.st_size)};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat s;
    // stat follows symbolic links, so a link yields its target's identity; a missing file yields
    // nullopt.
    if (stat(path.c_str(), &s) != 0) return std::nullopt;
    return From(s);
}

std::optional<FileIdentity> IdentityOfStandardStream(int stream) {
    struct stat s;
    if (fstat(stream, &s) != 0) return std::nullopt;
    return From(s);
}

}  // namespace pluconv::cli
