#include <windows.h>

#include <string>

#include "convert/plu_app.h"

namespace pluconv {

// Owned by the host's active window, so the host waits until it is closed.
// The text goes to the ANSI entry point as the Windows-1251 bytes it is.
void ShowPlatformMessage(void* /*context*/, std::string_view text) {
    try {
        const std::string terminated(text);
        MessageBoxA(GetActiveWindow(), terminated.c_str(), "pluconv", MB_OK | MB_ICONEXCLAMATION);
    } catch (...) {
        // Out of memory: the message is lost; the result code still reports the failure.
    }
}

}  // namespace pluconv
