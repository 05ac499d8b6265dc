/*
 * Moves file writes onto a second thread through a ring of buffers. Hand() posts one semaphore for
 * a filled buffer and waits on the other for a free one, while Run() does the reverse, both
 * walking the ring in the same order. Start() has to succeed before Hand() or Finish() is called.
 */
#include "io/background_writer.h"

#include <new>

namespace pluconv {

BackgroundWriter::~BackgroundWriter() {
    if (running_) {
        std::unique_ptr<char[]> filling;
        Finish(filling);
    }
}

bool BackgroundWriter::Start(platform::Handle file, bool madeFile, std::unique_ptr<char[]>& filling,
                             std::size_t bufferSize) {
    for (std::size_t i = 1; i < kBuffers; ++i) {
        buffers_[i].reset(new (std::nothrow) char[bufferSize]);
        if (!buffers_[i]) return false;
    }
    handed_ = std::make_unique<platform::Semaphore>(0);
    // One less than the ring holds, since the caller already has buffer 0.
    free_ = std::make_unique<platform::Semaphore>(static_cast<unsigned>(kBuffers - 1));
    if (!handed_->Ready() || !free_->Ready()) return false;
    file_ = file;
    madeFile_ = madeFile;
    filling_ = 0;
    failed_ = false;
    // Moved only once nothing but the thread can fail, and before it starts, since Run() uses
    // these members at once.
    buffers_[0] = std::move(filling);
    if (!platform::StartThread(Run, this, thread_)) {
        filling = std::move(buffers_[0]);
        return false;
    }
    running_ = true;
    return true;
}

char* BackgroundWriter::Hand(std::size_t size) {
    sizes_[filling_] = size;
    handed_->Post();
    filling_ = (filling_ + 1) % kBuffers;
    // The buffers are filled and written in the same turn, so once one is
    // free, it is the next in turn.
    free_->Wait();
    return buffers_[filling_].get();
}

std::optional<int> BackgroundWriter::Finish(std::unique_ptr<char[]>& filling) {
    // The stop mark takes the slot of the buffer being filled, whose bytes are not written;
    // buffers handed earlier come first in turn.
    sizes_[filling_] = kStop;
    handed_->Post();
    platform::JoinThread(thread_);
    running_ = false;
    filling = std::move(buffers_[filling_]);
    for (auto& buffer : buffers_) buffer.reset();
    if (failed_) return error_;
    return std::nullopt;
}

void BackgroundWriter::Run(void* self) {
    auto& writer = *static_cast<BackgroundWriter*>(self);
    for (std::size_t at = 0;; at = (at + 1) % kBuffers) {
        writer.handed_->Wait();
        const std::size_t size = writer.sizes_[at];
        if (size == kStop) return;
        if (!writer.failed_ &&
            !platform::WriteAll(writer.file_, writer.buffers_[at].get(), size, writer.madeFile_)) {
            writer.failed_ = true;
            writer.error_ = platform::LastError();
        }
        // Posted after a failed write too, or Hand() would wait forever.
        writer.free_->Post();
    }
}

}  // namespace pluconv
