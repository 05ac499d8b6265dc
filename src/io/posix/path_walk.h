#pragma once

#include <sys/stat.h>

#include <string>

namespace pluconv::platform {

// Where a path leads, found one name at a time as the kernel would find it,
// but following a symbolic link in a sticky directory that others may write
// only when the caller or the directory's owner owns it, whatever the
// system's own setting: another user's link there is how a file elsewhere is
// slipped under a name the caller trusts.
struct WalkedPath {
    int directory = -1;     // the last directory reached, open; the caller closes it
    bool listable = false;  // open for reading, and so to be synced, not only found
    std::string prefix;     // a path to that directory, ending in '/', or empty
    std::string name;       // the last name in it, never a link when looked at
    bool found = false;     // something is there under the name
    // The name is a link of the process file system, such as /dev/stdout's
    // end, which names an open file rather than a path: only the kernel can
    // follow it, and it is opened through it.
    bool kernelLink = false;
    struct stat named {};  // what is there, when found
};

// False with errno set, kLinkNotFollowed among the reasons; nothing is open then.
// `syncable` asks for the last directory open for reading where it may be.
bool WalkPath(const char* path, WalkedPath& walked, bool syncable = false);

}  // namespace pluconv::platform
