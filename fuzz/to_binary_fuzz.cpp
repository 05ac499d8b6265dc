// Any bytes as a source file, converted to a binary PLU file every way a
// caller can: the file passes the reader's validation with a record for
// each article and command, and its source lines, where they lose nothing,
// convert back to the same file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/conversions.h"
#include "support/output_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pluconv::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Converted done =
        ConvertEveryWay(Conversion::kToBinary, input, pluconv::SourceEncoding::kBytes, size % 5);
    CheckBinaryFile(*done.output, done.summary);
    return 0;
}
