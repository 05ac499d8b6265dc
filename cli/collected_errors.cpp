#include "collected_errors.h"

#include <atomic>
#include <cstddef>
#include <cstring>

#include "console.h"
#include "target_guard.h"

namespace pluconv::cli {
namespace {

// A file system takes this in one write, and a million-line file's notes in
// some hundred writes rather than some hundred thousand.
constexpr std::size_t kCapacity = 64 * 1024;

// The tool's one standard error. A signal handler reads it, so the bytes
// below `filled` are always whole messages, and `writing` tells it that
// they are going out already.
char collected[kCapacity];
std::atomic<std::size_t> filled{0};
std::atomic<bool> collecting{false};
std::atomic<bool> writing{false};
static_assert(std::atomic<std::size_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "a signal handler reads them");

bool SameFileAsOutput() {
    const auto output = IdentityOfStandardStream(1);
    const auto error = IdentityOfStandardStream(2);
    return !output || !error || *output == *error;  // unknown: perhaps
}

}  // namespace

CollectedErrors::CollectedErrors(bool outputToStandardOutput) {
    if (ErrorIsTerminal() || (outputToStandardOutput && SameFileAsOutput())) return;
    collecting.store(true);
}

CollectedErrors::~CollectedErrors() {
    FlushErrors();
    collecting.store(false);
}

bool CollectError(std::string_view text) {
    if (!collecting.load(std::memory_order_relaxed)) return false;
    std::size_t at = filled.load(std::memory_order_relaxed);
    if (text.size() > kCapacity - at) {
        FlushErrors();
        at = 0;
        if (text.size() > kCapacity) return false;
    }
    std::memcpy(collected + at, text.data(), text.size());
    filled.store(at + text.size());
    return true;
}

void FlushErrors() {
    const std::size_t size = filled.load();
    if (size == 0) return;
    writing.store(true);
    PutError(std::string_view(collected, size));
    filled.store(0);
    writing.store(false);
}

void WriteCollectedErrorsOnSignal() {
    if (writing.load()) return;
    const std::size_t size = filled.load();
    if (size != 0) PutError(std::string_view(collected, size));
}

}  // namespace pluconv::cli
