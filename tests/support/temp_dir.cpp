/*
 * Makes a randomly named directory under the system's temporary one and deletes it with the
 * object. When no attempt succeeds, the test fails and the path stays empty.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace pluconv::test {

TempDir::TempDir() {
    // A name no other test takes: create_directory fails on one that exists.
    static thread_local std::mt19937_64 random(std::random_device{}());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = base / ("pluconv-test-" + std::to_string(random()));
        std::error_code error;
        // Returns false for a directory that already exists, which leads to another random name.
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = std::move(candidate);
            return;
        }
    }
    ADD_FAILURE() << "cannot create a temporary directory in " << base.string();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // With an error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace pluconv::test
