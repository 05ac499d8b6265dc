/*
 * Publishes the path of the current temporary file through one lock-free atomic pointer, which a
 * signal handler can read at any moment.
 */
#include "interrupt_cleanup.h"

#include <atomic>

namespace pluconv::cli {
namespace {

std::atomic<const platform::NativePath::value_type*> staged{nullptr};
static_assert(std::atomic<const platform::NativePath::value_type*>::is_always_lock_free,
              "a signal handler reads it");

}  // namespace

InterruptCleanup::InterruptCleanup() {
    InstallInterruptHandlers();
}

InterruptCleanup::~InterruptCleanup() {
    staged.store(nullptr);
}

void InterruptCleanup::Staged(const platform::NativePath::value_type* path) {
    if (path == nullptr) {
        staged.store(nullptr);
        return;
    }
    try {
        // The copy is finished before its pointer is published, and list nodes do not move, so
        // pointers read earlier stay valid.
        names_.emplace_front(path);
        staged.store(names_.front().c_str());
    } catch (...) {
        staged.store(nullptr);  // out of memory: an interrupt leaves this one
    }
}

const platform::NativePath::value_type* StagedPath() {
    return staged.load();
}

}  // namespace pluconv::cli
