// Any bytes as a source file, converted to scale text of type 0 every way a
// caller can: every line has a length and a form the layout has.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/conversions.h"
#include "support/output_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pluconv::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Converted done = ConvertEveryWay(Conversion::kToScaleText0, input,
                                           pluconv::SourceEncoding::kBytes, size % 5);
    CheckType0ScaleText(*done.output, done.summary);
    return 0;
}
