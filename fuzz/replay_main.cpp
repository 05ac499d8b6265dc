// Runs every file of the corpora given (files, or directories of them) once
// through the fuzz target, for builds without libFuzzer: the targets and
// their seeds are tested with every build. A broken invariant aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!fs::is_directory(argv[i])) {
            files.emplace_back(argv[i]);
            continue;
        }
        for (const auto& entry : fs::directory_iterator(argv[i]))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    if (files.empty()) {
        std::cerr << "no corpus files\n";
        return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        // A buffer of the input's own size, so that a sanitizer sees any read past it.
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        if (!in && !in.eof()) {
            std::cerr << file.string() << ": cannot be read\n";
            return 1;
        }
        std::cout << file.filename().string() << std::endl;
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::cout << files.size() << " inputs replayed\n";
    return 0;
}
