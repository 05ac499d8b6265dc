/*
 * Tells files apart by volume serial number and file index, whether they are given by path or as a
 * standard stream. Both ways end in From, which takes disk files only, so a console or a pipe has
 * no identity.
 */
#include <windows.h>

#include "target_guard.h"
#include "wide_text.h"

namespace pluconv::cli {
namespace {

std::optional<FileIdentity> From(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0,
                        (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    // Asks for attributes only and shares everything, so that others can go on using the file.
    // FILE_FLAG_BACKUP_SEMANTICS is what lets a directory be opened.
    const HANDLE file = CreateFileW(WideOf(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileIdentity> identity = From(file);
    CloseHandle(file);
    return identity;
}

std::optional<FileIdentity> IdentityOfStandardStream(int stream) {
    constexpr DWORD kHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    // The stream must be 0, 1 or 2, as it indexes the table unchecked. The handle belongs to the
    // process and is not closed here.
    return From(GetStdHandle(kHandles[stream]));
}

}  // namespace pluconv::cli
