/*
 * Spreads one job at a time over a few helper threads and the caller. Begin() stores the job and
 * moves the generation, which releases the helpers; they, and the caller once in Wait(), draw part
 * numbers from a shared counter. The job's fields are not atomic, so they must not change while a
 * helper may still read them: Wait() holds the caller until `remaining_` is 0.
 */
#include "io/worker_pool.h"

#include <algorithm>

namespace pluconv {
namespace {

// About 50 us of polling.
constexpr int kPolls = 2048;

void Pause() {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

template <typename Done>
void WorkerPool::Await(Done done, std::atomic<bool>& sleeping, platform::Semaphore& wake) {
    for (;;) {
        for (int i = 0; i < kPolls; ++i) {
            if (done()) return;
            Pause();
        }
        sleeping.store(true);
        // Either the other side sees `sleeping` and posts, or this one sees
        // it done. A post may come late, from a step before: each wake
        // looks again.
        if (!done() || !sleeping.exchange(false)) wake.Wait();
    }
}

unsigned WorkerPool::Start(unsigned helpers) {
    done_ = std::make_unique<platform::Semaphore>(0);
    if (!done_->Ready()) return 0;
    helpers = std::min(helpers, kMaxHelpers);
    while (helpers_ < helpers) {
        Helper& helper = helperThreads_[helpers_];
        helper.pool = this;
        helper.go = std::make_unique<platform::Semaphore>(0);
        if (!helper.go->Ready() || !platform::StartThread(Work, &helper, helper.thread)) break;
        ++helpers_;
    }
    return helpers_;
}

void WorkerPool::Begin(Job job, void* context, unsigned parts) {
    job_ = job;
    context_ = context;
    parts_ = parts;
    busy_ = true;
    nextPart_.store(0);
    // Each helper counts down once a job, even one that got no part, so no helper can skip a
    // generation.
    remaining_.store(helpers_);
    generation_.fetch_add(1);
    for (unsigned i = 0; i < helpers_; ++i)
        if (helperThreads_[i].sleeping.exchange(false)) helperThreads_[i].go->Post();
}

void WorkerPool::Wait() {
    if (!busy_) return;
    TakeParts();
    Await([this] { return remaining_.load() == 0; }, callerSleeping_, *done_);
    busy_ = false;
}

void WorkerPool::TakeParts() {
    // The counter runs past the end: with 4 parts and 4 threads, draws 0 to 3 run and draws 4 to 7
    // end the loops.
    for (unsigned part; (part = nextPart_.fetch_add(1)) < parts_;) job_(context_, part, parts_);
}

void WorkerPool::Stop() {
    Wait();
    // A job of none ends the helpers.
    Begin(nullptr, nullptr, 0);
    for (unsigned i = 0; i < helpers_; ++i) platform::JoinThread(helperThreads_[i].thread);
    // A helper told to end leaves without counting down, so the flag is cleared here and not
    // through Wait().
    busy_ = false;
    helpers_ = 0;
}

void WorkerPool::Work(void* helper) {
    Helper& self = *static_cast<Helper*>(helper);
    WorkerPool& pool = *self.pool;
    for (std::uint32_t seen = 0;;) {
        Await([&] { return pool.generation_.load() != seen; }, self.sleeping, *self.go);
        seen = pool.generation_.load();
        if (pool.job_ == nullptr) return;
        pool.TakeParts();
        if (pool.remaining_.fetch_sub(1) == 1 && pool.callerSleeping_.exchange(false))
            pool.done_->Post();
    }
}

}  // namespace pluconv
