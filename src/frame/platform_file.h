#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The few file operations the conversions need, one implementation per
// platform. Paths are byte strings passed to the system as they stand.
namespace pluconv::platform {

using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

Handle OpenForReading(const char* path);
Handle StandardInput();
// Bytes read, 0 at the end of the file, -1 on a read error.
std::ptrdiff_t ReadSome(Handle file, char* buffer, std::size_t size);
bool WriteAll(Handle file, const char* data, std::size_t size);
bool SeekTo(Handle file, std::int64_t offset);
bool Close(Handle file);

// Where an output goes. A regular file (or a new one) is written to a
// temporary file beside it and moved over it on commit; anything else that
// already exists under the name (a device, a FIFO) is written directly.
struct OutputTarget {
    Handle file = kNoHandle;
    bool borrowed = false;  // standard output: written, never closed
    std::string finalPath;  // empty when written directly
    std::string tempPath;
};

bool BeginOutput(const char* path, OutputTarget& target);
void BeginStandardOutput(OutputTarget& target);
// Syncs, closes and moves the temporary file into place.
bool CommitOutput(OutputTarget& target);
// Closes and removes the temporary file; a direct output is only closed.
void AbandonOutput(OutputTarget& target);

// The calling thread's last system error, kept by every failing call above
// (cleaning up after a failure does not change it), and its text.
int LastError();
std::string ErrorText(int error);

}  // namespace pluconv::platform
