#include "convert/module_state.h"

#include "convert/plu_app.h"

namespace pluconv {
namespace {

// Per thread, so calls on different threads never see each other's state.
thread_local const ModuleState* current = nullptr;

}  // namespace

ModuleStateGuard::ModuleStateGuard(const ModuleState& state) : previous_(current) {
    current = &state;
}

ModuleStateGuard::~ModuleStateGuard() {
    current = previous_;
}

const ModuleState& CurrentModuleState() {
    return current != nullptr ? *current : theApp.GetModuleState();
}

void ShowMessage(std::string_view text) {
    const ModuleState& state = CurrentModuleState();
    state.showMessage(state.context, text);
}

}  // namespace pluconv
