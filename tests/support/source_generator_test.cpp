#include "source_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_conversion.h"

namespace pluconv {
namespace {

// The checksum table pins the generator's bytes on short files; only a long
// one shows that unique PLU numbers do not wrap after 999,999.
TEST(SourceGenerator, UniqueWithoutCommandsGivesPluLinesWhoseNumbersNeverRepeat) {
    const std::size_t count = 1'000'001;
    const std::vector<std::string> lines = test::CrLfLines(
        bench::GenerateSource({.lines = count, .uniquePlu = true, .commands = false}));
    ASSERT_EQ(lines.size(), count);
    std::vector<bool> seen(count + 1);
    for (const std::string& line : lines) {
        ASSERT_NE(line.front(), 'D') << "a command line: " << line;
        const unsigned long plu = std::strtoul(line.c_str(), nullptr, 10);
        ASSERT_TRUE(plu >= 1 && plu <= count) << line;
        ASSERT_FALSE(seen[plu]) << "PLU " << plu << " repeats";
        seen[plu] = true;
    }
}

}  // namespace
}  // namespace pluconv
