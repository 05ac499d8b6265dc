#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "io/platform_thread.h"

namespace pluconv {

// Threads that take a caller's work off it: a job is split into parts,
// which the threads take one at a time while the caller goes on, and the
// caller too once it waits for them. The threads start once and take every
// job until the pool is stopped or destroyed, so none outlives its owner.
// One caller thread hands out the jobs.
//
// Jobs follow each other closely, and waking a sleeping thread costs more
// than a short job: each side polls a while before it sleeps, and wakes the
// other only when that one sleeps.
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

    using Job = void (*)(void* context, unsigned part, unsigned parts);
    // Starts job(context, part, parts) for each part below `parts`, each
    // once, on whichever thread takes it; Wait() must come before the next
    // job. The job must not throw.
    void Begin(Job job, void* context, unsigned parts);
    // Takes the parts no thread has taken yet, and returns once every part
    // of the job begun is done.
    void Wait();

    // Waits for the job begun, and ends and joins the threads.
    void Stop();

private:
    struct Helper {
        WorkerPool* pool;
        std::unique_ptr<platform::Semaphore> go;
        std::atomic<bool> sleeping{false};  // waits on `go` for a job
        platform::ThreadHandle thread = 0;
    };
    static void Work(void* helper);
    // Runs the parts of the job begun that are left.
    void TakeParts();
    // Returns once `done()`: polls, then sleeps on `wake` with `sleeping`
    // set, which the other side clears and posts `wake` for.
    template <typename Done>
    static void Await(Done done, std::atomic<bool>& sleeping, platform::Semaphore& wake);

    std::array<Helper, kMaxHelpers> helperThreads_{};
    std::unique_ptr<platform::Semaphore> done_;
    unsigned helpers_ = 0;
    bool busy_ = false;  // a job is begun and not waited for
    // Set before `generation_` moves, read by the helpers after.
    Job job_ = nullptr;
    void* context_ = nullptr;
    unsigned parts_ = 0;
    std::atomic<std::uint32_t> generation_{0};  // one step a job, and one to stop
    std::atomic<unsigned> nextPart_{0};         // the next part of the job to take
    std::atomic<unsigned> remaining_{0};        // helpers still at the job begun
    std::atomic<bool> callerSleeping_{false};   // Wait() sleeps on done_
};

}  // namespace pluconv
