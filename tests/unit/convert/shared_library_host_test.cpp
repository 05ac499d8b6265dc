// A host as a back office writes one: load the library at run time, look
// the function up by name, call it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

using Txt2Plu = int (*)(const char*, const char*);

// Each test loads the library afresh and drops it again. A failed assertion in SetUp keeps the
// test body from running, so no test calls a null convert.
class SharedLibraryHost : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves the library's undefined functions during the load, so a missing one
        // fails here with a message from dlerror and not in the middle of a conversion.
        library = dlopen(PLUCONV_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        // dlsym checks no signature: Txt2Plu has to be kept equal to the exported function by
        // hand.
        convert = reinterpret_cast<Txt2Plu>(dlsym(library, "ZARQ_Txt2PLU"));
        ASSERT_NE(convert, nullptr) << dlerror();
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no handle to close.
        if (library != nullptr) dlclose(library);
    }
    void* library = nullptr;
    Txt2Plu convert = nullptr;
    pluconv::test::TempDir dir;
};

TEST_F(SharedLibraryHost, ConvertsAndReportsFailures) {
    pluconv::test::WriteFileBytes(dir / "in.txt",
                                  "7,123,45,1.25,3,12,1,5,6,250,1,1,1,Pears\r\nD:A\r\n");
    const std::string input = dir / "in.txt", output = dir / "out.plu";
    EXPECT_EQ(convert(input.c_str(), output.c_str()), 0);
    EXPECT_EQ(pluconv::test::ReadFileBytes(output).size(), 25u + 83u + 42u);
    EXPECT_EQ(convert((dir / "missing.txt").c_str(), output.c_str()), 1);
    // The failed call before this one must leave the 150 bytes of the earlier success in place.
    EXPECT_EQ(pluconv::test::ReadFileBytes(output).size(), 25u + 83u + 42u);
    EXPECT_EQ(convert(input.c_str(), (dir / "no/dir/out.plu").c_str()), 1);
    EXPECT_EQ(convert(nullptr, output.c_str()), 1);
}

TEST_F(SharedLibraryHost, ConvertsDifferentFilesOnSeveralThreadsAtOnce) {
    std::string source;
    for (int i = 0; i < 2000; ++i)
        source +=
            std::to_string(i) + "," + std::to_string(i * 7) + ",1,1.5,0,0,0,0,0,0,0,0,0,Item\n";
    pluconv::test::WriteFileBytes(dir / "in.txt", source);
    const std::string input = dir / "in.txt";
    std::vector<std::thread> threads;
    std::vector<int> results(8, -1);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            const std::string output = dir / ("out" + std::to_string(t) + ".plu");
            // Stopping at a 1 keeps a failure from being overwritten by a later round that
            // succeeds.
            for (int round = 0; round < 5 && results[t] != 1; ++round)
                results[t] = convert(input.c_str(), output.c_str());
        });
    }
    for (auto& thread : threads) thread.join();
    const std::string first = pluconv::test::ReadFileBytes(dir / "out0.plu");
    // 2000 lines make 250 groups of 8, each 15 + 8 * 68 = 559 bytes, after 25 bytes at the start:
    // 139775 in all.
    EXPECT_EQ(first.size(), 25u + 250u * 559u);
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(results[t], 0);
        EXPECT_EQ(pluconv::test::ReadFileBytes(dir / ("out" + std::to_string(t) + ".plu")), first);
    }
}

}  // namespace
