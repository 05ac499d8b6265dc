// Any bytes as type-0 scale text, read back into source text every way a
// caller can: a source line for each pair of a 207 and a 208 line, and each
// line converts as a PLU line again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/conversions.h"
#include "support/output_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pluconv::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Converted done = ConvertEveryWay(Conversion::kFromScaleText, input,
                                           pluconv::SourceEncoding::kBytes, size % 5);
    CheckReadBackSource(*done.output, done.summary);
    return 0;
}
