#include <signal.h>

#include "collected_errors.h"
#include "interrupt_cleanup.h"

namespace pluconv::cli {
namespace {

void OnInterrupt(int signal) {
    if (const char* path = StagedPath()) platform::RemoveFile(path);
    WriteCollectedErrorsOnSignal();
    // The handler was reset on entry: raised again, the signal ends the tool
    // as it would have, once this returns.
    raise(signal);
}

}  // namespace

void InstallInterruptHandlers() {
    static const bool installed = [] {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction previous;
            // A signal ignored by whoever started the tool (nohup) stays ignored.
            if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
                continue;
            struct sigaction action = {};
            action.sa_handler = OnInterrupt;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND;
            sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

}  // namespace pluconv::cli
