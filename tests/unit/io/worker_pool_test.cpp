#include "io/worker_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace pluconv {
namespace {

// Each part marks the job it ran; a part that spins `spins` times first
// keeps the caller waiting, or leaves the others idle long enough to sleep.
struct Marks {
    std::array<std::uint64_t, WorkerPool::kMaxHelpers> job{};
    std::uint64_t current = 0;
    unsigned slowPart = 0;
    int spins = 0;
    unsigned parts = 0;
    std::atomic<int> work{0};
};

void Mark(void* context, unsigned part, unsigned parts) {
    auto& marks = *static_cast<Marks*>(context);
    if (part == marks.slowPart)
        for (int i = 0; i < marks.spins; ++i) marks.work.fetch_add(1, std::memory_order_relaxed);
    marks.job[part] = marks.current;
    if (part == 0) marks.parts = parts;
}

TEST(WorkerPool, EveryPartOfEveryJobIsDoneWhenWaitReturns) {
    for (const unsigned helpers : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << helpers << " helpers");
        WorkerPool pool;
        ASSERT_EQ(pool.Start(helpers), helpers);
        Marks marks;
        for (std::uint64_t job = 1; job <= 1000; ++job) {
            marks.current = job;
            marks.slowPart = static_cast<unsigned>(job % helpers);
            // Short jobs, jobs longer than the polling, and pauses between
            // jobs longer than it, so that both sides also sleep.
            marks.spins = job % 10 == 0 ? 100'000 : 0;
            pool.Begin(Mark, &marks);
            if (job % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            pool.Wait();
            ASSERT_EQ(marks.parts, helpers);
            for (unsigned part = 0; part < helpers; ++part)
                ASSERT_EQ(marks.job[part], job) << "part " << part;
        }
    }
}

TEST(WorkerPool, StopsWithAJobBegunAndWithNone) {
    Marks marks;
    marks.current = 1;
    {
        WorkerPool pool;
        ASSERT_EQ(pool.Start(3), 3u);
        pool.Begin(Mark, &marks);
    }
    for (unsigned part = 0; part < 3; ++part) EXPECT_EQ(marks.job[part], 1u);
    WorkerPool idle;
    ASSERT_EQ(idle.Start(2), 2u);
    idle.Stop();
    idle.Stop();
}

}  // namespace
}  // namespace pluconv
