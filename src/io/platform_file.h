#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The few file operations the conversions need, one implementation per
// platform. Paths are byte strings passed to the system as they stand. How
// an output is built beside its target and moved into place is written once,
// in output_target.cpp, over the primitives below.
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

// How a path's bytes spell its characters: as the system's own byte calls
// read them, or as UTF-8 (the same bytes on POSIX; UTF-16 on Windows).
enum class PathEncoding { kSystem, kUtf8 };

Handle OpenForReading(const char* path, PathEncoding encoding = PathEncoding::kSystem);
Handle StandardInput();
Handle StandardOutput();
// Bytes read, 0 at the end of the file, -1 on a read error.
std::ptrdiff_t ReadSome(Handle file, char* buffer, std::size_t size);
// Fails on a write that makes no progress; a pipe without a reader fails
// it without a signal reaching the process.
bool WriteAll(Handle file, const char* data, std::size_t size);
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
// (which need not exist yet).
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
    // What the replaced file hands on to the new one.
    std::uint32_t mode = 0;
    std::int64_t owner = -1;
    std::int64_t group = -1;
};

bool LocateOutput(const char* path, OutputPlace& place,
                  PathEncoding encoding = PathEncoding::kSystem);
void ReleasePlace(OutputPlace& place);
Handle OpenDirect(const OutputPlace& place);
// Whether this process may write the file it replaces, as opening the file
// for writing would tell (a move looks only at the directory).
bool MayReplace(const OutputPlace& place);

// A new file in the place's directory: without a name where the system
// keeps one until it is given (kNoHandle where not), or under `name`.
Handle CreateNameless(const OutputPlace& place);
Handle CreateNamed(const OutputPlace& place, const NativePath& name);
// Gives a nameless file `name` in the directory.
bool LinkNameless(const OutputPlace& place, Handle file, const NativePath& name);
// The last failure was a name already taken.
bool NameTaken();
// Hands the replaced file's permissions, owner or attributes on to the new
// file, as far as the system lets this process.
bool HandOn(const OutputPlace& place, Handle file, const NativePath& name);

// Whether the name may still be replaced by a regular file: the directory is
// still where the path says and nothing but a file or a link took the name.
bool StillReplaceable(const OutputPlace& place);
// Moves the file `name` over the place's file in one step.
bool Replace(const OutputPlace& place, const NativePath& name);
// Makes the directory's new entry last through a power cut, where the
// system needs that asked; nothing can be undone by then, so it cannot fail.
void SyncDirectory(const OutputPlace& place);
void RemoveNamed(const OutputPlace& place, const NativePath& name);

// Removes a file; safe in a signal handler on POSIX.
void RemoveFile(const NativePath::value_type* path);

}  // namespace pluconv::platform
