// Any bytes as one source line, through type 1's plain scan as it ships: it
// keeps its contract, and wherever the single pass takes a line, both read
// it alike.
#include <cstddef>
#include <cstdint>

#include "source/fast_plu_scan.h"
#include "source/scan_plu_line.h"
#include "support/scan_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pluconv;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    fuzz::CheckScanContract(line, ScanPluLinePlain);
    fuzz::CheckAgreesWithFastScan(line, FastScanPluLine, ScanPluLinePlain);
    return 0;
}
