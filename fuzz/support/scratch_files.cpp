/*
 * Gives the fuzz checks named files under one directory, made on first use and shared by the whole
 * process. ScratchPath and ScratchListing both go through ScratchDirectory, so either may come
 * first; the calls that write, read or remove take the full path ScratchPath builds.
 */
#include "support/scratch_files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/fuzz_check.h"

namespace pluconv::fuzz {
namespace {

namespace fs = std::filesystem;

class ScratchDirectoryOwner {
public:
    ScratchDirectoryOwner() {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // mkdtemp overwrites the six X's in place, so the string must be writable and holds the
        // real name afterwards.
        std::string pattern = (base / "pluconv-fuzz-XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
        path_ = pattern;
    }
    ~ScratchDirectoryOwner() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDirectoryOwner(const ScratchDirectoryOwner&) = delete;
    ScratchDirectoryOwner& operator=(const ScratchDirectoryOwner&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

const std::string& ScratchDirectory() {
    static const ScratchDirectoryOwner owner;
    return owner.Path();
}

std::string ScratchPath(std::string_view name) {
    return ScratchDirectory() + "/" + std::string(name);
}

void WriteWhole(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show in fail() only after it.
    out.close();
    Require(!out.fail(), "a scratch file can be written");
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RemoveFile(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

std::vector<std::string> ScratchListing() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ScratchDirectory()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pluconv::fuzz
