// Conversions of every kind on many threads at once: each gives exactly what
// it gives alone, and threads that write the same target leave it always
// one whole output, never a mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "convert/plu_converter.h"
#include "pluconv.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pluconv {
namespace {

constexpr int kThreads = 16;
constexpr int kConversionsPerThread = 50;
constexpr int kSources = 4;

enum class Kind { kExportedToBinary, kToScaleText0, kToScaleText1, kReadBack, kCount };
constexpr int kKinds = static_cast<int>(Kind::kCount);

// Sources that differ in every output: articles, a command, and a text cut
// to its width, numbered after the source.
std::string Source(int n) {
    std::string source;
    for (int i = 1; i <= 40 + 7 * n; ++i) {
        const std::string pluno = std::to_string(n * 1000 + i);
        source += pluno + ",46" + pluno + ",1," + std::to_string(i) + ".25,2,3,0,4,5," +
                  std::to_string(i * n) + ".5,1,0," + std::to_string(i % 2) +
                  ",Article of source " + std::to_string(n) + " with a text beyond its columns\r\n";
        if (i == 20) source += "D:" + pluno + "\r\n";
    }
    return source;
}

int Convert(Kind kind, const std::string& input, const std::string& output) {
    if (kind == Kind::kExportedToBinary) return ZARQ_Txt2PLU(input.c_str(), output.c_str());
    CPluConverter converter;
    converter.SetInputPath(input.c_str());
    converter.SetOutputPath(output.c_str());
    switch (kind) {
        case Kind::kToScaleText0:
            return converter.ConvertToScaleText(0);
        case Kind::kToScaleText1:
            return converter.ConvertToScaleText(1);
        default:
            return converter.ConvertScaleTextToSource();
    }
}

// The inputs of every kind and what each conversion of them gives alone.
class ConcurrentConversions : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 0; n < kSources; ++n) {
            test::WriteFileBytes(SourcePath(n), Source(n));
            // Read back up to its command line.
            ASSERT_EQ(Convert(Kind::kToScaleText0, SourcePath(n), ScaleTextPath(n)), 0);
            for (int k = 0; k < kKinds; ++k) {
                const std::string out = dir / ("expected" + std::to_string(k * kSources + n));
                ASSERT_EQ(Convert(static_cast<Kind>(k), InputOf(static_cast<Kind>(k), n), out), 0);
                expected[k][n] = test::ReadFileBytes(out);
                ASSERT_FALSE(expected[k][n].empty());
            }
        }
    }

    std::string SourcePath(int n) const { return dir / ("source" + std::to_string(n) + ".txt"); }
    std::string ScaleTextPath(int n) const { return dir / ("scale" + std::to_string(n) + ".txt"); }
    std::string InputOf(Kind kind, int n) const {
        return kind == Kind::kReadBack ? ScaleTextPath(n) : SourcePath(n);
    }

    test::TempDir dir;
    std::string expected[kKinds][kSources];
};

// Runs `body(thread)` on each of `count` threads at once.
void OnThreads(int count, const std::function<void(int)>& body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) threads.emplace_back(body, t);
    for (std::thread& thread : threads) thread.join();
}

TEST_F(ConcurrentConversions, EveryKindOnSixteenThreadsGivesWhatItGivesAlone) {
    std::atomic<int> failed{0};
    std::atomic<int> differed{0};
    OnThreads(kThreads, [&](int t) {
        for (int i = 0; i < kConversionsPerThread; ++i) {
            const auto kind = static_cast<Kind>((t + i) % kKinds);
            const int n = (t / kKinds + i) % kSources;
            const std::string out = dir / ("out" + std::to_string(t) + "-" + std::to_string(i));
            if (Convert(kind, InputOf(kind, n), out) != 0)
                ++failed;
            else if (test::ReadFileBytes(out) != expected[static_cast<int>(kind)][n])
                ++differed;
        }
    });
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(differed.load(), 0);
}

// While the writers replace the target, a reader finds it absent (before the
// first replace) or one of their whole outputs.
void WriteTheSameTarget(Kind kind, const std::string (&outputs)[kSources],
                        const std::function<std::string(int)>& input, const std::string& target) {
    constexpr int kWriters = 8;
    constexpr int kRounds = 20;
    std::atomic<int> writing{kWriters};
    std::atomic<int> neither{0};
    std::atomic<int> mixed{0};
    std::atomic<int> succeeded{0};
    std::thread reader([&] {
        while (writing > 0) {
            if (!std::filesystem::exists(target)) continue;
            const std::string seen = test::ReadFileBytes(target);
            // A file replaced between the check and the read may read as none.
            if (!seen.empty() &&
                std::find(std::begin(outputs), std::end(outputs), seen) == std::end(outputs))
                ++mixed;
        }
    });
    OnThreads(kWriters, [&](int t) {
        for (int i = 0; i < kRounds; ++i) {
            const int result = Convert(kind, input(t % kSources), target);
            if (result == 0) ++succeeded;
            if (result != 0 && result != 1) ++neither;
        }
        --writing;
    });
    reader.join();
    EXPECT_EQ(neither.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_GT(succeeded.load(), 0);
    const std::string last = test::ReadFileBytes(target);
    EXPECT_NE(std::find(std::begin(outputs), std::end(outputs), last), std::end(outputs));
}

TEST_F(ConcurrentConversions, ThreadsWritingTheSameBinaryFileLeaveOneWholeOutput) {
    WriteTheSameTarget(
        Kind::kExportedToBinary, expected[static_cast<int>(Kind::kExportedToBinary)],
        [this](int n) { return SourcePath(n); }, dir / "shared.plu");
}

TEST_F(ConcurrentConversions, ThreadsWritingTheSameScaleTextLeaveOneWholeOutput) {
    WriteTheSameTarget(
        Kind::kToScaleText0, expected[static_cast<int>(Kind::kToScaleText0)],
        [this](int n) { return SourcePath(n); }, dir / "shared.txt");
}

}  // namespace
}  // namespace pluconv
