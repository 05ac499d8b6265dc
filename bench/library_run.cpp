// One conversion through the library with no observer, as a host runs it,
// for bench/run to count the library's own instructions.
//
// usage: pluconv_library_run to-binary|type0|type1|from-scale-text INPUT OUTPUT
#include <cstdio>
#include <string_view>

#include "convert/plu_converter.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: pluconv_library_run to-binary|type0|type1|from-scale-text IN OUT\n",
                   stderr);
        return 64;
    }
    pluconv::CPluConverter converter;
    converter.SetInputPath(argv[2]);
    converter.SetOutputPath(argv[3]);
    const std::string_view conversion = argv[1];
    if (conversion == "to-binary") return converter.ConvertToBinary(0);
    if (conversion == "type0") return converter.ConvertToScaleText(0);
    if (conversion == "type1") return converter.ConvertToScaleText(1);
    if (conversion == "from-scale-text") return converter.ConvertScaleTextToSource();
    std::fprintf(stderr, "pluconv_library_run: %s: no such conversion\n", argv[1]);
    return 64;
}
