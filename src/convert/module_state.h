#pragma once

#include <string_view>

namespace pluconv {

// Shows a message to the person at the host; the text is Windows-1251.
using MessageSink = void (*)(void* context, std::string_view text);

// What a call into the library runs with. The library's own state shows
// messages the platform's way; a host or a test may make another current.
struct ModuleState {
    MessageSink showMessage;
    void* context;
};

// Makes a module state current on this thread while the guard lives and
// brings the previous one back when it ends.
class ModuleStateGuard {
public:
    explicit ModuleStateGuard(const ModuleState& state);
    ~ModuleStateGuard();
    ModuleStateGuard(const ModuleStateGuard&) = delete;
    ModuleStateGuard& operator=(const ModuleStateGuard&) = delete;

private:
    const ModuleState* previous_;
};

// The innermost guarded state of this thread, else the library's own.
const ModuleState& CurrentModuleState();

// Shows the message through the current module state.
void ShowMessage(std::string_view text);

// A message sink for consoles: the text on standard error, as UTF-8.
void WriteMessageToStandardError(void* context, std::string_view text);

}  // namespace pluconv
