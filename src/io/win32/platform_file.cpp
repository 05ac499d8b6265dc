#include "io/platform_file.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "io/own_errors.h"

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
constexpr DWORD kShareAll = kShareReadWrite | FILE_SHARE_DELETE;

// A target that another process holds open, as a loader or a virus scanner
// does for a moment, is waited for this long before the move gives up.
constexpr DWORD kHeldTargetWaitMs = 1000;
constexpr DWORD kHeldTargetPauseMs = 50;

HANDLE Native(Handle h) {
    return reinterpret_cast<HANDLE>(h);
}

Handle Wrap(HANDLE h) {
    return reinterpret_cast<Handle>(h);
}

DWORD TransferSize(std::size_t size) {
    return static_cast<DWORD>(std::min(size, kMaxTransfer));
}

// A path in UTF-16, read in the code page that the system's ANSI file calls
// read it in, or as UTF-8, where an invalid sequence fails it.
bool Widen(const char* path, std::wstring& wide, PathEncoding encoding = PathEncoding::kSystem) {
    const UINT codePage = encoding == PathEncoding::kUtf8 ? CP_UTF8
                          : AreFileApisANSI()             ? CP_ACP
                                                          : CP_OEMCP;
    const DWORD flags = encoding == PathEncoding::kUtf8 ? MB_ERR_INVALID_CHARS : 0;
    const int size = MultiByteToWideChar(codePage, flags, path, -1, nullptr, 0);
    if (size <= 0) return false;
    wide.assign(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(codePage, flags, path, -1, wide.data(), size) != size) return false;
    wide.pop_back();  // the terminator
    return true;
}

// The full path in the form that no path limit cuts short: "\\?\C:\dir\name"
// or "\\?\UNC\server\share\name". A device's "\\.\" form, and a path that
// has the long form already, stay as they are.
bool LongForm(const std::wstring& path, std::wstring& full) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                            buffer.data(), nullptr);
        if (size == 0) return false;
        if (size < buffer.size()) {
            buffer.resize(size);
            break;
        }
        buffer.resize(size);  // too small: size counts the terminator then
    }
    if (buffer.starts_with(L"\\\\?\\") || buffer.starts_with(L"\\\\.\\"))
        full = std::move(buffer);
    else if (buffer.starts_with(L"\\\\"))
        full = L"\\\\?\\UNC\\" + buffer.substr(2);
    else
        full = L"\\\\?\\" + buffer;
    return true;
}

// Looked up only when a link is met, so that the DLL still loads on Windows
// before Vista, which has neither this call nor links to files.
using GetFinalPathFunction = decltype(&GetFinalPathNameByHandleW);

GetFinalPathFunction FindGetFinalPath() {
    const FARPROC found =
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW");
    return reinterpret_cast<GetFinalPathFunction>(reinterpret_cast<void (*)()>(found));
}

// The path of the file that an open handle reached through a link, in the
// long form.
bool FinalPathOf(HANDLE file, std::wstring& path) {
    const GetFinalPathFunction getFinalPath = FindGetFinalPath();
    if (getFinalPath == nullptr) return true;  // no links there: the path is the file
    std::wstring buffer(MAX_PATH, L'\0');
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

// What an existing file under the place's path is.
bool Describe(HANDLE existing, OutputPlace& place) {
    BY_HANDLE_FILE_INFORMATION named;
    if (GetFileType(existing) != FILE_TYPE_DISK) {
        place.kind = OutputKind::kOther;
        return true;
    }
    if (!GetFileInformationByHandle(existing, &named)) return false;
    if ((named.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        place.kind = OutputKind::kOther;  // opening it for writing tells why not
        return true;
    }
    place.kind = OutputKind::kRegular;
    place.mode = named.dwFileAttributes & kKeptAttributes;
    const DWORD link = GetFileAttributesW(place.path.c_str());
    return link == INVALID_FILE_ATTRIBUTES || (link & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
           FinalPathOf(existing, place.path);
}

// Whether another process holds the target open, as a moment may end: the
// move fails with a sharing violation then, or with access denied where the
// holder lets others delete (and under Wine), which a probe tells apart from
// a target that may not be replaced at all.
bool HeldByAnother(const OutputPlace& place) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    if (error != ERROR_ACCESS_DENIED) return false;
    const HANDLE probe = CreateFileW(place.path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool held = probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    ::SetLastError(error);
    return held;
}

}  // namespace

Handle OpenForReading(const char* path, PathEncoding encoding) {
    if (encoding == PathEncoding::kSystem)
        return Wrap(CreateFileA(path, GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    std::wstring wide;
    if (!Widen(path, wide, encoding)) return kNoHandle;
    return Wrap(CreateFileW(wide.c_str(), GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

Handle StandardInput() {
    return Wrap(GetStdHandle(STD_INPUT_HANDLE));
}

Handle StandardOutput() {
    return Wrap(GetStdHandle(STD_OUTPUT_HANDLE));
}

std::ptrdiff_t ReadSome(Handle file, char* buffer, std::size_t size) {
    DWORD read = 0;
    if (ReadFile(Native(file), buffer, TransferSize(size), &read, nullptr))
        return static_cast<std::ptrdiff_t>(read);
    // A pipe whose writer has gone has come to its end.
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

bool WriteAll(Handle file, const char* data, std::size_t size, bool /*madeFile*/) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(Native(file), data, TransferSize(size), &written, nullptr)) return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);  // no progress, and none to expect from asking again
            return false;
        }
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

bool SyncFile(Handle file) {
    return FlushFileBuffers(Native(file)) != 0;
}

bool Close(Handle file) {
    return CloseHandle(Native(file)) != 0;
}

int LastError() {
    return static_cast<int>(GetLastError());
}

void SetLastError(int error) {
    ::SetLastError(static_cast<DWORD>(error));
}

void SetNotFoundError() {
    ::SetLastError(ERROR_PATH_NOT_FOUND);
}

long ProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

bool LocateOutput(const char* path, OutputPlace& place, PathEncoding encoding) {
    place = {};
    std::wstring wide;
    if (!Widen(path, wide, encoding) || !LongForm(wide, place.path)) return false;
    // Opened only to learn what the name stands for, through any links.
    const HANDLE existing =
        CreateFileW(place.path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return false;
    } else {
        const bool described = Describe(existing, place);
        CloseHandle(existing);
        if (!described) return false;
        if (place.kind == OutputKind::kOther) return true;
    }
    const std::size_t separator = place.path.rfind(L'\\');
    place.directory = place.path.substr(0, separator + 1);
    place.name = place.path.substr(separator + 1);
    if (place.name.empty()) {
        ::SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    return true;
}

void ReleasePlace(OutputPlace& /*place*/) {}

Handle OpenDirect(const OutputPlace& place) {
    return Wrap(CreateFileW(place.path.c_str(), GENERIC_WRITE, kShareReadWrite, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

Handle OpenFound(const OutputPlace& place) {
    const DWORD start = GetTickCount();
    for (;;) {
        const HANDLE found = CreateFileW(place.path.c_str(), GENERIC_READ, kShareAll, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (found != INVALID_HANDLE_VALUE) return Wrap(found);
        const DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) ||
            GetTickCount() - start >= kHeldTargetWaitMs)
            return kNoHandle;
        Sleep(kHeldTargetPauseMs);
    }
}

bool ReplacesHeldFiles() {
    return false;
}

bool MayReplace(const OutputPlace& /*place*/) {
    return true;  // the move itself refuses a read-only target
}

Handle CreateNameless(const OutputPlace& /*place*/) {
    return kNoHandle;
}

Handle CreateNamed(const OutputPlace& place, const NativePath& name) {
    // Others may delete it, so that the tool's console handler can remove it
    // while it is being written.
    return Wrap(CreateFileW((place.directory + name).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The handle that writes a temporary file is its lock.
void LockTemporary(Handle /*file*/) {}

// The tool's console handler must be able to delete a temporary file while
// it is written, and so a live one cannot be told from one left behind.
void RemoveStaleTemporaries(const OutputPlace& /*place*/, std::vector<NativePath>& /*removed*/) {}

bool LinkNameless(const OutputPlace& /*place*/, Handle /*file*/, const NativePath& /*name*/) {
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool NameTaken() {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

bool HandOn(const OutputPlace& place, Handle /*file*/, const NativePath& name) {
    // Setting attributes is not held back by the temporary file's share mode.
    return place.mode == 0 || SetFileAttributesW((place.directory + name).c_str(), place.mode);
}

bool StillReplaceable(const OutputPlace& /*place*/) {
    return true;  // the move is by path, never through the directory
}

bool Replace(const OutputPlace& place, const NativePath& name) {
    const std::wstring from = place.directory + name;
    const DWORD start = GetTickCount();
    for (;;) {
        if (MoveFileExW(from.c_str(), place.path.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        if (!HeldByAnother(place)) return false;
        if (GetTickCount() - start >= kHeldTargetWaitMs) {
            ::SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
        Sleep(kHeldTargetPauseMs);
    }
}

void SyncDirectory(const OutputPlace& /*place*/) {
    // MOVEFILE_WRITE_THROUGH has the move written through already.
}

void RemoveNamed(const OutputPlace& place, const NativePath& name) {
    try {
        DeleteFileW((place.directory + name).c_str());
    } catch (...) {
        // Out of memory for the path, perhaps in a destructor: the file stays.
    }
}

void RemoveFile(const wchar_t* path) {
    DeleteFileW(path);
}

// As UTF-8, the form every text of the tool and the kit takes: the system's
// text is in the language of its user, which the ANSI code page may lack.
std::string ErrorText(int error) {
    if (const char* own = OwnErrorText(error)) return own;
    wchar_t buffer[512];
    DWORD size = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(error), 0, buffer,
                                static_cast<DWORD>(std::size(buffer)), nullptr);
    // The system's texts end in a full stop and a line end.
    while (size > 0 && (buffer[size - 1] == L'\r' || buffer[size - 1] == L'\n' ||
                        buffer[size - 1] == L'.' || buffer[size - 1] == L' '))
        --size;
    const int bytes = size == 0 ? 0
                                : WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(size),
                                                      nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return "error " + std::to_string(error);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(size), text.data(), bytes, nullptr,
                        nullptr);
    return text;
}

}  // namespace pluconv::platform
