#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "io/platform_thread.h"

namespace pluconv {

// Threads that share one caller's work out: each job is split into parts,
// one a thread, the caller doing the last. The threads start once and take
// every job until the pool is stopped or destroyed, so none outlives its
// owner. One caller thread runs the jobs.
class WorkerPool {
public:
    static constexpr unsigned kMaxHelpers = 3;

    WorkerPool() = default;
    ~WorkerPool() { Stop(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts up to `helpers` threads (at most kMaxHelpers), fewer when the
    // system gives no more; gives how many run.
    unsigned Start(unsigned helpers);
    unsigned Helpers() const { return helpers_; }
    // The parts a job is split into: one a helper, and the caller's.
    unsigned Parts() const { return helpers_ + 1; }

    using Job = void (*)(void* context, unsigned part, unsigned parts);
    // Runs job(context, part, Parts()) for every part at once, and returns
    // when all are done. The job must not throw.
    void Run(Job job, void* context);

    // Ends and joins the threads.
    void Stop();

private:
    struct Helper {
        WorkerPool* pool;
        unsigned part;
        std::unique_ptr<platform::Semaphore> go;
        platform::ThreadHandle thread = 0;
    };
    static void Work(void* helper);

    std::array<Helper, kMaxHelpers> helperThreads_{};
    std::unique_ptr<platform::Semaphore> done_;
    unsigned helpers_ = 0;
    // Set before the helpers are told to go, read by them after.
    Job job_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace pluconv
