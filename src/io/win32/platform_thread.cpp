/*
 * Starts threads and wraps semaphores on the Win32 API. A new thread's work and context travel in
 * a heap block, which the thread's entry function copies and frees before it runs the work.
 */
#include "io/platform_thread.h"

#include <windows.h>

#include <climits>
#include <new>

namespace pluconv::platform {
namespace {

struct Start {
    void (*work)(void*);
    void* context;
};

DWORD WINAPI Run(LPVOID start) {
    const Start* const s = static_cast<Start*>(start);
    void (*const work)(void*) = s->work;
    void* const context = s->context;
    delete s;
    work(context);
    return 0;
}

}  // namespace

bool StartThread(void (*work)(void*), void* context, ThreadHandle& thread) {
    // The new thread frees this block, so it is deleted here only when no thread came to be;
    // `thread` is then left as it was.
    auto* const start = new (std::nothrow) Start{work, context};
    if (start == nullptr) return false;
    HANDLE const handle = CreateThread(nullptr, 0, Run, start, 0, nullptr);
    if (handle == nullptr) {
        delete start;
        return false;
    }
    thread = reinterpret_cast<ThreadHandle>(handle);
    return true;
}

void JoinThread(ThreadHandle thread) {
    HANDLE const handle = reinterpret_cast<HANDLE>(thread);
    // The handle is closed after the wait, so a thread can be joined only once.
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
}

Semaphore::Semaphore(unsigned initial)
    : native_(CreateSemaphoreW(nullptr, static_cast<LONG>(initial), LONG_MAX, nullptr)) {}

Semaphore::~Semaphore() {
    if (native_ != nullptr) CloseHandle(static_cast<HANDLE>(native_));
}

void Semaphore::Post() {
    ReleaseSemaphore(static_cast<HANDLE>(native_), 1, nullptr);
}

void Semaphore::Wait() {
    WaitForSingleObject(static_cast<HANDLE>(native_), INFINITE);
}

}  // namespace pluconv::platform
