#include <windows.h>

#include <cstdio>
#include <string>

#include "collected_errors.h"
#include "console.h"
#include "io/platform_file.h"
#include "standard_output.h"
#include "wide_text.h"

namespace pluconv::cli {
namespace {

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// A console takes UTF-16 and shows it whatever its code page.
bool WriteConsoleText(HANDLE handle, std::string_view utf8) {
    const std::wstring wide = WideOf(utf8);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
           written == wide.size();
}

int WriteFailed() {
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int>(error) : ERROR_WRITE_FAULT;
}

}  // namespace

void WriteError(std::string_view utf8) {
    if (CollectError(utf8)) return;
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    std::fflush(stderr);
    if (!utf8.empty() && IsConsole(handle) && WriteConsoleText(handle, utf8)) return;
    PutError(utf8);
}

// Through the C library's stream, whose text mode writes a line end as CR LF.
void PutError(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

bool ErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// A file or a pipe gets the UTF-8 bytes: text through the C library's
// stream, as before, and bytes past it, without its line-end translation.
int PutOutput(std::string_view bytes, bool text) {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (bytes.empty()) return 0;
    if (text && IsConsole(handle)) {
        std::fflush(stdout);
        return WriteConsoleText(handle, bytes) ? 0 : WriteFailed();
    }
    if (!text) {
        if (std::fflush(stdout) != 0) return WriteFailed();
        return platform::WriteAll(platform::StandardOutput(), bytes.data(), bytes.size())
                   ? 0
                   : platform::LastError();
    }
    SetLastError(0);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
        return WriteFailed();
    return 0;
}

int CloseOutput() {
    SetLastError(0);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return WriteFailed();
    return 0;
}

bool IsClosedPipe(int error) {
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
}

bool StandardOutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace pluconv::cli
