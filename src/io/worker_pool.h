#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "io/platform_thread.h"

namespace pluconv {

// Threads that take a caller's work off it: each job is split into parts,
// one a thread, and runs while the caller goes on. The threads start once
// and take every job until the pool is stopped or destroyed, so none
// outlives its owner. One caller thread hands out the jobs.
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
    // Starts job(context, part, parts) on every thread, `parts` the count of
    // them; Wait() must come before the next job. The job must not throw.
    void Begin(Job job, void* context);
    // Returns once the job begun is done on every part.
    void Wait();

    // Waits for the job begun, and ends and joins the threads.
    void Stop();

private:
    struct Helper {
        WorkerPool* pool;
        unsigned part;
        std::unique_ptr<platform::Semaphore> go;
        std::atomic<bool> sleeping{false};  // waits on `go` for a job
        platform::ThreadHandle thread = 0;
    };
    static void Work(void* helper);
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
    std::atomic<std::uint32_t> generation_{0};  // one step a job, and one to stop
    std::atomic<unsigned> remaining_{0};        // parts of the job begun not done
    std::atomic<bool> callerSleeping_{false};   // Wait() sleeps on done_
};

}  // namespace pluconv
