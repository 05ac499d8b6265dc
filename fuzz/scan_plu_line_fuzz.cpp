// Any bytes as one source line, through the tolerant scan and the single
// passes that take the common line: the tolerant scan keeps its contract,
// and wherever either single pass takes a line, both read it alike.
#include <cstddef>
#include <cstdint>

#include "article/d_command.h"
#include "source/fast_plu_scan.h"
#include "source/scan_plu_line.h"
#include "support/fuzz_check.h"
#include "support/scan_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pluconv;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    fuzz::CheckScanContract(line, ScanPluLine);
    fuzz::CheckAgreesWithFastScan(line, FastScanPluLine, ScanPluLine);
    fuzz::CheckAgreesWithFastScan(line, FastScanPluLineTolerant, ScanPluLine);
    const std::string_view argument = DCommandArgument(line);
    fuzz::Require(argument.data() >= line.data() &&
                      argument.data() + argument.size() == line.data() + line.size(),
                  "a command's argument is the end of its line");
    const DCommand command = ParseDCommand(line);
    fuzz::Require(!command.allPlus || command.pluNumber == 0, "all PLUs is number 0");
    return 0;
}
