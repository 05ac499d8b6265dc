#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The few file operations the conversions need, one implementation per
// platform. Paths are byte strings passed to the system as they stand. How
// an output is built beside its target and moved into place is written once,
// in output_target.cpp, over the primitives below.
//
// A path is resolved once: on POSIX one name at a time, refusing a link
// that another user planted in a shared directory (kLinkNotFollowed), and
// from then on the output is worked on through its directory's descriptor
// and its last name, so that no link changed meanwhile redirects it.
namespace pluconv::platform {

using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

// A path in the form the system's calls take: bytes on POSIX, UTF-16 on
// Windows, where it is also the long form that no path limit cuts short.
#if defined(_WIN32)
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// How a path's bytes name a file on Windows: in the ANSI code page, as the
// exported functions take them, or in UTF-8, which holds every name, as the
// tool passes them. POSIX passes the bytes as they stand either way.
enum class PathEncoding { kSystem, kUtf8 };

Handle OpenForReading(const char* path, PathEncoding encoding = PathEncoding::kSystem);
Handle StandardInput();
Handle StandardOutput();
// Bytes read, 0 at the end of the file, -1 on a read error.
std::ptrdiff_t ReadSome(Handle file, char* buffer, std::size_t size);
// Fails on a write that makes no progress; a pipe without a reader fails
// it without a signal reaching the process. A file this process made, which
// no such signal can come from, is written without holding one back.
bool WriteAll(Handle file, const char* data, std::size_t size, bool madeFile = false);
bool SeekTo(Handle file, std::int64_t offset);
bool SyncFile(Handle file);
bool Close(Handle file);

// The calling thread's last system error, kept by every failing call here,
// and its text.
int LastError();
void SetLastError(int error);
// Sets the error that a path naming nothing gives.
void SetNotFoundError();
std::string ErrorText(int error);

long ProcessId();

// What an output path names, links followed to the file they point at
// (which need not exist yet), as far as they may be followed.
enum class OutputKind {
    kNew,      // nothing yet: the output is built beside it and moved there
    kRegular,  // a file, replaced the same way
    kOther,    // a device, a FIFO or anything else: written as it stands
};

struct OutputPlace {
    OutputKind kind = OutputKind::kNew;
    NativePath path;          // kOther: what to open; else the file made or replaced
    NativePath directory;     // where the new file is built, as a prefix of its names
    NativePath name;          // the file's own name in that directory
    Handle held = kNoHandle;  // the directory, where the platform holds it open
    // kOther on POSIX: the name is a process file system link to the file,
    // such as /dev/stdout's, opened through it.
    bool throughLink = false;
    // kRegular on POSIX: the file that was found, the one Replace() replaces
    // or fails.
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    // What the replaced file hands on to the new one.
    std::uint32_t mode = 0;
    std::int64_t owner = -1;
    std::int64_t group = -1;
};

bool LocateOutput(const char* path, OutputPlace& place,
                  PathEncoding encoding = PathEncoding::kSystem);
void ReleasePlace(OutputPlace& place);
Handle OpenDirect(const OutputPlace& place);
// Opens the file found (kRegular) for reading what it holds: on POSIX only
// the very file that was found, on Windows after waiting as Replace() does
// for another process that holds it.
Handle OpenFound(const OutputPlace& place);
// Whether the file that OpenFound() opened may stay open while Replace()
// replaces it: on Windows the move is refused then.
bool ReplacesHeldFiles();
// Whether this process may write the file it replaces, as opening the file
// for writing would tell (a move looks only at the directory).
bool MayReplace(const OutputPlace& place);

// A new file in the place's directory: without a name where the system
// keeps one until it is given (kNoHandle where not), or under `name`.
Handle CreateNameless(const OutputPlace& place);
Handle CreateNamed(const OutputPlace& place, const NativePath& name);
// Locks a new temporary file for as long as this process holds it open: the
// system drops the lock when the process ends, however it ends.
void LockTemporary(Handle file);
// Removes the place's directory's temporary files (TemporaryNames::IsOne)
// that a conversion left behind: those that the caller owns, that nobody
// holds locked and that are older than a minute. Adds their names to
// `removed`. Nothing else is ever removed; a platform whose files cannot be
// told that safely removes nothing.
void RemoveStaleTemporaries(const OutputPlace& place, std::vector<NativePath>& removed);
// Gives a nameless file `name` in the directory.
bool LinkNameless(const OutputPlace& place, Handle file, const NativePath& name);
// The last failure was a name already taken.
bool NameTaken();
// Hands the replaced file's permissions, owner or attributes on to the new
// file, as far as the system lets this process.
bool HandOn(const OutputPlace& place, Handle file, const NativePath& name);

// Whether the directory that holds the new file is still where the path says.
bool StillReplaceable(const OutputPlace& place);
// Moves the file `name` over the place's file in one step, and only over the
// file that was found (kRegular) or where none was (kNew): another file that
// took the name meanwhile fails it with kTargetChanged and stays.
bool Replace(const OutputPlace& place, const NativePath& name);
// Makes the directory's new entry last through a power cut, where the
// system needs that asked; nothing can be undone by then, so it cannot fail.
void SyncDirectory(const OutputPlace& place);
void RemoveNamed(const OutputPlace& place, const NativePath& name);

// Removes a file; safe in a signal handler on POSIX.
void RemoveFile(const NativePath::value_type* path);

}  // namespace pluconv::platform
