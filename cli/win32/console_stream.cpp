#include <windows.h>

#include <cstdio>
#include <string>

#include "console.h"

namespace pluconv::cli {
namespace {

// A console takes UTF-16 and shows it whatever its code page; a file or a
// pipe gets the UTF-8 bytes.
void Write(DWORD which, std::FILE* stream, std::string_view utf8) {
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) && !utf8.empty()) {
        const int size =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            size);
        DWORD written = 0;
        std::fflush(stream);
        if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
            return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

}  // namespace

void WriteError(std::string_view utf8) {
    Write(STD_ERROR_HANDLE, stderr, utf8);
}

bool ErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void WriteOutput(std::string_view utf8) {
    Write(STD_OUTPUT_HANDLE, stdout, utf8);
}

}  // namespace pluconv::cli
