#pragma once

#include <cstdint>

// A second thread and the semaphores it is handed work with, one
// implementation per platform: POSIX threads, and Windows threads, where
// MinGW's default thread model has no std::thread.
namespace pluconv::platform {

using ThreadHandle = std::intptr_t;

// Runs `work(context)` on a new thread, with every signal blocked in it so
// that handlers run on the threads that call the library. False when no
// thread can be started.
bool StartThread(void (*work)(void*), void* context, ThreadHandle& thread);
void JoinThread(ThreadHandle thread);

// A counting semaphore between the threads of one process.
class Semaphore {
public:
    explicit Semaphore(unsigned initial);
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // False when the system had none to give: then neither call may be made.
    bool Ready() const { return native_ != nullptr; }
    void Post();
    void Wait();

private:
    void* native_;
};

}  // namespace pluconv::platform
