#include "io/worker_pool.h"

#include <algorithm>

namespace pluconv {

unsigned WorkerPool::Start(unsigned helpers) {
    done_ = std::make_unique<platform::Semaphore>(0);
    if (!done_->Ready()) return 0;
    helpers = std::min(helpers, kMaxHelpers);
    while (helpers_ < helpers) {
        Helper& helper = helperThreads_[helpers_];
        helper.pool = this;
        helper.part = helpers_;
        helper.go = std::make_unique<platform::Semaphore>(0);
        if (!helper.go->Ready() || !platform::StartThread(Work, &helper, helper.thread)) break;
        ++helpers_;
    }
    return helpers_;
}

void WorkerPool::Run(Job job, void* context) {
    job_ = job;
    context_ = context;
    for (unsigned i = 0; i < helpers_; ++i) helperThreads_[i].go->Post();
    job(context, helpers_, Parts());
    for (unsigned i = 0; i < helpers_; ++i) done_->Wait();
}

void WorkerPool::Stop() {
    // A helper told to go with no job ends.
    job_ = nullptr;
    for (unsigned i = 0; i < helpers_; ++i) helperThreads_[i].go->Post();
    for (unsigned i = 0; i < helpers_; ++i) platform::JoinThread(helperThreads_[i].thread);
    helpers_ = 0;
}

void WorkerPool::Work(void* helper) {
    const Helper& self = *static_cast<Helper*>(helper);
    WorkerPool& pool = *self.pool;
    for (;;) {
        self.go->Wait();
        if (pool.job_ == nullptr) return;
        pool.job_(pool.context_, self.part, pool.Parts());
        pool.done_->Post();
    }
}

}  // namespace pluconv
