#include "io/worker_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace pluconv {
namespace {

constexpr unsigned kMostParts = 9;

// Each part marks the job it ran and counts its runs; a slow part spins
// first, keeping the caller waiting, or leaving the others idle long enough
// to sleep.
struct Marks {
    std::array<std::uint64_t, kMostParts> job{};
    std::array<unsigned, kMostParts> runs{};
    std::array<unsigned, kMostParts> parts{};
    std::uint64_t current = 0;
    unsigned slowPart = 0;
    int spins = 0;
    std::atomic<int> work{0};
};

void Mark(void* context, unsigned part, unsigned parts) {
    auto& marks = *static_cast<Marks*>(context);
    if (part == marks.slowPart)
        for (int i = 0; i < marks.spins; ++i) marks.work.fetch_add(1, std::memory_order_relaxed);
    marks.job[part] = marks.current;
    marks.parts[part] = parts;
    ++marks.runs[part];
}

TEST(WorkerPool, EveryPartOfEveryJobIsDoneOnceWhenWaitReturns) {
    for (const unsigned helpers : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << helpers << " helpers");
        WorkerPool pool;
        ASSERT_EQ(pool.Start(helpers), helpers);
        Marks marks;
        for (std::uint64_t job = 1; job <= 1000; ++job) {
            const auto parts = static_cast<unsigned>(job % kMostParts + 1);
            marks.current = job;
            marks.slowPart = static_cast<unsigned>(job % parts);
            marks.runs = {};
            // Short jobs, jobs longer than the polling, and pauses between
            // jobs longer than it, so that both sides also sleep.
            marks.spins = job % 10 == 0 ? 100'000 : 0;
            pool.Begin(Mark, &marks, parts);
            if (job % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            pool.Wait();
            for (unsigned part = 0; part < parts; ++part) {
                ASSERT_EQ(marks.job[part], job) << "part " << part;
                ASSERT_EQ(marks.runs[part], 1u) << "part " << part;
                ASSERT_EQ(marks.parts[part], parts) << "part " << part;
            }
        }
    }
}

TEST(WorkerPool, StopsWithAJobBegunAndWithNone) {
    Marks marks;
    marks.current = 1;
    {
        WorkerPool pool;
        ASSERT_EQ(pool.Start(3), 3u);
        pool.Begin(Mark, &marks, 5);
    }
    for (unsigned part = 0; part < 5; ++part) EXPECT_EQ(marks.job[part], 1u);
    WorkerPool idle;
    ASSERT_EQ(idle.Start(2), 2u);
    idle.Stop();
    idle.Stop();
}

}  // namespace
}  // namespace pluconv
