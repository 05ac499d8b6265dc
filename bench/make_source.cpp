// Writes a generated PLU source file, for timing the tool on large inputs:
//   pluconv_make_source LINES FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "source_generator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pluconv_make_source LINES FILE\n");
        return 64;
    }
    const std::string source = pluconv::bench::GenerateSource(std::strtoull(argv[1], nullptr, 10));
    std::ofstream out(argv[2], std::ios::binary);
    out.write(source.data(), static_cast<std::streamsize>(source.size()));
    return out ? 0 : 1;
}
