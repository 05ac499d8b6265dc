// Conversions through the library with no observer, as a host runs them:
// one, for bench/run to count the library's own instructions, or the same
// one many times in one process, for what each call costs.
//
// usage: pluconv_library_run [--repeat N] to-binary|type0|type1|from-scale-text INPUT OUTPUT
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "convert/plu_converter.h"

namespace {

constexpr const char* kUsage =
    "usage: pluconv_library_run [--repeat N] to-binary|type0|type1|from-scale-text IN OUT\n";

int Convert(pluconv::CPluConverter& converter, std::string_view conversion) {
    if (conversion == "to-binary") return converter.ConvertToBinary(0);
    if (conversion == "type0") return converter.ConvertToScaleText(0);
    if (conversion == "type1") return converter.ConvertToScaleText(1);
    if (conversion == "from-scale-text") return converter.ConvertScaleTextToSource();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    long repeat = 1;
    if (argc == 6 && std::string_view(argv[1]) == "--repeat") {
        repeat = std::strtol(argv[2], nullptr, 10);
        argv += 2;
        argc -= 2;
    }
    if (argc != 4 || repeat < 1) {
        std::fputs(kUsage, stderr);
        return 64;
    }
    pluconv::CPluConverter converter;
    converter.SetInputPath(argv[2]);
    converter.SetOutputPath(argv[3]);
    for (long n = 0; n < repeat; ++n) {
        const int result = Convert(converter, argv[1]);
        if (result < 0) {
            std::fprintf(stderr, "pluconv_library_run: %s: no such conversion\n", argv[1]);
            return 64;
        }
        if (result != 0) return result;
    }
    return 0;
}
