#pragma once

#include "convert/module_state.h"

namespace pluconv {

// The platform's way to show a message: a modal box where a window system
// is at hand, standard error (as UTF-8) where not.
void ShowPlatformMessage(void* context, std::string_view text);

// The library's one application object. It lives exactly as long as the
// library is loaded and adds no behaviour beyond owning the module state.
class CPluApp {
public:
    constexpr CPluApp() = default;
    const ModuleState& GetModuleState() const { return state_; }

private:
    ModuleState state_{&ShowPlatformMessage, nullptr};
};

extern const CPluApp theApp;

}  // namespace pluconv
