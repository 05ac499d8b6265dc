#include "frame/platform_file.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "frame/temporary_names.h"

namespace pluconv::platform {
namespace {

// What a replaced file hands on to the file that replaces it. Read-only is
// not among them, since Windows refuses to move a file over a read-only one;
// archive neither, since new content is always yet to be archived.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// One read or write call moves at most this much, well inside a DWORD.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

// Shared as the runtime's own file streams share: others may read and write.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE Native(Handle h) {
    return reinterpret_cast<HANDLE>(h);
}

Handle Wrap(HANDLE h) {
    return reinterpret_cast<Handle>(h);
}

DWORD TransferSize(std::size_t size) {
    return static_cast<DWORD>(std::min(size, kMaxTransfer));
}

Handle CreateTemporaryBeside(const std::string& finalPath, std::string& tempPath) {
    const TemporaryNames names(finalPath, static_cast<long>(GetCurrentProcessId()));
    for (unsigned attempt = 0; attempt < TemporaryNames::kAttempts; ++attempt) {
        tempPath = names.Name(attempt);
        const HANDLE file = CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return Wrap(file);
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    tempPath.clear();
    return kNoHandle;
}

bool OpenDirect(const char* path, OutputTarget& target) {
    target.finalPath.clear();
    target.tempPath.clear();
    target.file = Wrap(CreateFileA(path, GENERIC_WRITE, kShareReadWrite, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    return target.file != kNoHandle;
}

bool OpenReplacing(const std::string& finalPath, DWORD keptAttributes, OutputTarget& target) {
    target.finalPath = finalPath;
    target.file = CreateTemporaryBeside(finalPath, target.tempPath);
    if (target.file == kNoHandle) return false;
    // Setting attributes is not held back by the temporary file's share mode.
    if (keptAttributes != 0 && !SetFileAttributesA(target.tempPath.c_str(), keptAttributes)) {
        AbandonOutput(target);
        return false;
    }
    return true;
}

// Looked up only when a link is met, so that the DLL still loads on Windows
// before Vista, which has neither this call nor links to files.
using GetFinalPathFunction = decltype(&GetFinalPathNameByHandleA);

GetFinalPathFunction FindGetFinalPath() {
    const FARPROC found =
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA");
    return reinterpret_cast<GetFinalPathFunction>(reinterpret_cast<void (*)()>(found));
}

// The path of the file that an open handle reached through a link.
bool FinalPathOf(HANDLE file, std::string& path) {
    const GetFinalPathFunction getFinalPath = FindGetFinalPath();
    if (getFinalPath == nullptr) return true;  // no links there: the path is the file
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD size = getFinalPath(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0) return false;
        if (size < buffer.size()) {
            buffer.resize(size);
            path = std::move(buffer);
            return true;
        }
        buffer.resize(size);  // too small: size counts the terminator then
    }
}

bool BeginOutputOver(const char* path, HANDLE existing, OutputTarget& target) {
    if (GetFileType(existing) != FILE_TYPE_DISK) return OpenDirect(path, target);
    BY_HANDLE_FILE_INFORMATION named;
    if (!GetFileInformationByHandle(existing, &named) ||
        (named.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    std::string finalPath = path;
    const DWORD link = GetFileAttributesA(path);
    if (link != INVALID_FILE_ATTRIBUTES && (link & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        !FinalPathOf(existing, finalPath))
        return false;
    return OpenReplacing(finalPath, named.dwFileAttributes & kKeptAttributes, target);
}

}  // namespace

Handle OpenForReading(const char* path) {
    return Wrap(CreateFileA(path, GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

Handle StandardInput() {
    return Wrap(GetStdHandle(STD_INPUT_HANDLE));
}

std::ptrdiff_t ReadSome(Handle file, char* buffer, std::size_t size) {
    DWORD read = 0;
    if (ReadFile(Native(file), buffer, TransferSize(size), &read, nullptr))
        return static_cast<std::ptrdiff_t>(read);
    // A pipe whose writer has gone has come to its end.
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

bool WriteAll(Handle file, const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(Native(file), data, TransferSize(size), &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool SeekTo(Handle file, std::int64_t offset) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(Native(file), distance, nullptr, FILE_BEGIN) != 0;
}

bool Close(Handle file) {
    return CloseHandle(Native(file)) != 0;
}

bool BeginOutput(const char* path, OutputTarget& target) {
    // Opened only to learn what the name stands for, through any links.
    const HANDLE existing =
        CreateFileA(path, FILE_READ_ATTRIBUTES, kShareReadWrite | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return false;
        return OpenReplacing(path, 0, target);
    }
    const bool begun = BeginOutputOver(path, existing, target);
    CloseHandle(existing);
    return begun;
}

void BeginStandardOutput(OutputTarget& target) {
    target = {};
    target.file = Wrap(GetStdHandle(STD_OUTPUT_HANDLE));
    target.borrowed = true;
}

bool CommitOutput(OutputTarget& target) {
    const HANDLE file = Native(target.file);
    target.file = kNoHandle;
    if (target.borrowed) return true;
    if (target.finalPath.empty()) return CloseHandle(file) != 0;
    DWORD error = 0;
    if (!FlushFileBuffers(file)) error = GetLastError();
    if (!CloseHandle(file) && error == 0) error = GetLastError();
    if (error == 0 && MoveFileExA(target.tempPath.c_str(), target.finalPath.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        target.tempPath.clear();
        return true;
    }
    if (error == 0) error = GetLastError();
    DeleteFileA(target.tempPath.c_str());
    target.tempPath.clear();
    SetLastError(error);
    return false;
}

void AbandonOutput(OutputTarget& target) {
    const DWORD error = GetLastError();
    if (target.file != kNoHandle && !target.borrowed) CloseHandle(Native(target.file));
    target.file = kNoHandle;
    if (!target.tempPath.empty()) DeleteFileA(target.tempPath.c_str());
    target.tempPath.clear();
    SetLastError(error);
}

int LastError() {
    return static_cast<int>(GetLastError());
}

std::string ErrorText(int error) {
    char buffer[512];
    DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(error), 0, buffer, sizeof buffer, nullptr);
    // The system's texts end in a full stop and a line end.
    while (size > 0 && (buffer[size - 1] == '\r' || buffer[size - 1] == '\n' ||
                        buffer[size - 1] == '.' || buffer[size - 1] == ' '))
        --size;
    if (size == 0) return "error " + std::to_string(error);
    return std::string(buffer, size);
}

}  // namespace pluconv::platform
