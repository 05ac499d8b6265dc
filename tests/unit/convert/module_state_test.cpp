#include "convert/module_state.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

namespace pluconv {
namespace {

void Capture(void* context, std::string_view text) {
    static_cast<std::string*>(context)->append(text);
}

TEST(ModuleState, AGuardRoutesMessagesAndRestoresThePreviousState) {
    std::string outer, inner;
    const ModuleState outerState{&Capture, &outer};
    const ModuleState innerState{&Capture, &inner};
    const ModuleStateGuard outerGuard(outerState);
    ShowMessage("one");
    {
        const ModuleStateGuard innerGuard(innerState);
        ShowMessage("two");
    }
    ShowMessage("three");
    EXPECT_EQ(outer, "onethree");
    EXPECT_EQ(inner, "two");
}

TEST(ModuleState, EachThreadHasItsOwn) {
    std::string main, other;
    const ModuleState mainState{&Capture, &main};
    const ModuleStateGuard guard(mainState);
    // Both guards live while each thread shows its message: a state shared
    // by the threads would send both to the one guarded last.
    // Promises rather than a latch: with the 32-bit MinGW runtime under Wine, the
    // latch never woke its waiter.
    std::promise<void> guarded, shown;
    std::thread worker([&] {
        const ModuleState otherState{&Capture, &other};
        const ModuleStateGuard workerGuard(otherState);
        guarded.set_value();
        shown.get_future().wait();
        ShowMessage("worker");
    });
    guarded.get_future().wait();
    ShowMessage("main");
    shown.set_value();
    worker.join();
    EXPECT_EQ(main, "main");
    EXPECT_EQ(other, "worker");
}

}  // namespace
}  // namespace pluconv
