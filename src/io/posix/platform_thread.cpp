/*
 * Runs work on POSIX threads and wraps an unnamed semaphore for use within the process.
 * StartThread hands a heap-allocated Start to Run, which owns it from then on; a started thread
 * stays joinable, so JoinThread is what releases it.
 */
#include "io/platform_thread.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>

#include <cerrno>
#include <new>

namespace pluconv::platform {

#if defined(__EMSCRIPTEN__)

// A page's module has no threads: the caller does the work itself.
bool StartThread(void (*)(void*), void*, ThreadHandle&) {
    return false;
}

void JoinThread(ThreadHandle) {}

#else

namespace {

struct Start {
    void (*work)(void*);
    void* context;
};

void* Run(void* start) {
    const Start* const s = static_cast<Start*>(start);
    void (*const work)(void*) = s->work;
    void* const context = s->context;
    // Copied out and freed first, so nothing is left to free however the work ends.
    delete s;
    work(context);
    return nullptr;
}

}  // namespace

bool StartThread(void (*work)(void*), void* context, ThreadHandle& thread) {
    auto* const start = new (std::nothrow) Start{work, context};
    if (start == nullptr) return false;
    // The new thread inherits the mask it is created under.
    sigset_t all;
    sigset_t previous;
    // Signals sent to the process are thus handled on its other threads; the caller's mask returns
    // straight after, on failure too.
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_t id;
    const int error = pthread_create(&id, nullptr, Run, start);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (error != 0) {
        // Run never started, so the block is still owned here.
        delete start;
        return false;
    }
    thread = static_cast<ThreadHandle>(id);
    return true;
}

void JoinThread(ThreadHandle thread) {
    pthread_join(static_cast<pthread_t>(thread), nullptr);
}

#endif

// A failed allocation or sem_init leaves native_ null.
Semaphore::Semaphore(unsigned initial) : native_(new (std::nothrow) sem_t) {
    if (native_ != nullptr && sem_init(static_cast<sem_t*>(native_), 0, initial) != 0) {
        delete static_cast<sem_t*>(native_);
        native_ = nullptr;
    }
}

Semaphore::~Semaphore() {
    if (native_ == nullptr) return;
    sem_destroy(static_cast<sem_t*>(native_));
    delete static_cast<sem_t*>(native_);
}

void Semaphore::Post() {
    sem_post(static_cast<sem_t*>(native_));
}

void Semaphore::Wait() {
    // A wait cut short by a signal handler took no count, so it starts over.
    while (sem_wait(static_cast<sem_t*>(native_)) != 0 && errno == EINTR) {
    }
}

}  // namespace pluconv::platform
