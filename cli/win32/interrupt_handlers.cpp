#include <windows.h>

#include "interrupt_cleanup.h"

namespace pluconv::cli {
namespace {

// Runs on a thread of its own while the conversion goes on; the file was
// opened to let others delete it, and goes when the tool's handle closes.
BOOL WINAPI OnConsoleEvent(DWORD /*event*/) {
    if (const wchar_t* path = StagedPath()) platform::RemoveFile(path);
    return FALSE;  // the next handler, in the end the system's, ends the tool
}

}  // namespace

void InstallInterruptHandlers() {
    static const bool installed = SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
    (void)installed;
}

}  // namespace pluconv::cli
