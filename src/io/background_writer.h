#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include "io/platform_file.h"
#include "io/platform_thread.h"

namespace pluconv {

// Writes an output's full buffers on a thread of its own while the caller
// fills the next one: in the order they are handed, each whole; after a
// failed write it writes nothing more, and Finish() tells the error. One
// caller thread hands it buffers; the thread lives from Start() to Finish().
class BackgroundWriter {
public:
    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Takes `filling`, the buffer being filled, and buffers as large for the
    // thread. False, with `filling` left as it was, when no thread or
    // semaphore could be had: the caller then writes as before.
    // `madeFile` as platform::WriteAll takes it.
    bool Start(platform::Handle file, bool madeFile, std::unique_ptr<char[]>& filling,
               std::size_t bufferSize);
    bool Running() const { return running_; }

    // Hands the buffer being filled, its first `size` bytes written, to the
    // thread, and gives the buffer to fill next, once the thread is done with it.
    char* Hand(std::size_t size);

    // Waits for every buffer handed to be written and the thread to end, and
    // gives back the buffer being filled. The error of the failed write, if any.
    std::optional<int> Finish(std::unique_ptr<char[]>& filling);

private:
    // Buffers in turn: one being filled, the rest handed or free.
    static constexpr std::size_t kBuffers = 4;
    static constexpr std::size_t kStop = ~std::size_t{0};

    static void Run(void* self);

    platform::Handle file_ = platform::kNoHandle;
    bool madeFile_ = false;
    std::array<std::unique_ptr<char[]>, kBuffers> buffers_;
    std::array<std::size_t, kBuffers> sizes_{};    // of each handed buffer, or kStop
    std::size_t filling_ = 0;                      // the buffer the caller fills
    std::unique_ptr<platform::Semaphore> handed_;  // buffers the thread is to write
    std::unique_ptr<platform::Semaphore> free_;    // buffers the caller may fill
    platform::ThreadHandle thread_ = 0;
    bool running_ = false;
    // The thread's own until Finish() has joined it.
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace pluconv
