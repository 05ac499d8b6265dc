// The bundled example in every conversion, byte for byte against the files in
// tests/golden; golden_files.cmake there checks the tool the same way and
// tells how to write them anew after a deliberate format change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

struct GoldenCase {
    const char* what;
    const char* input;  // relative to the source tree
    std::function<std::string(const std::string&)> convert;
    const char* golden;  // in tests/golden

    friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.what; }
};

std::string SourceTreeFile(const std::string& path) {
    const std::string full = std::string(PLUCONV_SOURCE_DIR) + "/" + path;
    EXPECT_TRUE(std::filesystem::is_regular_file(full)) << "missing " << full;
    return test::ReadFileBytes(full);
}

// Equal bytes, or the first offset where they differ with the bytes around it.
testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
    const auto differ =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first;
    if (differ == expected.end() && expected.size() == actual.size())
        return testing::AssertionSuccess();
    const auto offset = static_cast<std::size_t>(differ - expected.begin());
    const std::size_t from = offset - std::min<std::size_t>(offset, 16);
    return testing::AssertionFailure()
           << "first difference at offset " << offset << " of " << expected.size()
           << " expected bytes, " << actual.size() << " written\n"
           << "expected from offset " << from << ": " << test::ToHex(expected.substr(from, 32))
           << "\n  actual from offset " << from << ": " << test::ToHex(actual.substr(from, 32));
}

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ConversionWritesTheGoldenFile) {
    const GoldenCase& c = GetParam();
    const std::string expected = SourceTreeFile(std::string("tests/golden/") + c.golden);
    EXPECT_TRUE(SameBytes(expected, c.convert(SourceTreeFile(c.input)))) << c.golden;
}

const auto kToType0 = [](const std::string& source) { return test::ToScaleText(0, source); };
const auto kToType1 = [](const std::string& source) { return test::ToScaleText(1, source); };

INSTANTIATE_TEST_SUITE_P(
    Example, Golden,
    testing::Values(
        GoldenCase{"to binary", "examples/articles.txt", test::ToBinary, "articles.plu"},
        GoldenCase{"to type 0", "examples/articles.txt", kToType0, "articles.type0.txt"},
        GoldenCase{"to type 1", "examples/articles.txt", kToType1, "articles.type1.txt"},
        // Empty: the example's first line is a command, and the read-back
        // stops at the first line that is no 207 line.
        GoldenCase{"read back of type 0", "tests/golden/articles.type0.txt",
                   test::ScaleTextToSource, "articles.type0.read_back.txt"},
        GoldenCase{"read back of type 0 without commands",
                   "tests/golden/articles_without_commands.type0.txt", test::ScaleTextToSource,
                   "articles_without_commands.type0.read_back.txt"}),
    test::NamedByWhat());

}  // namespace
}  // namespace pluconv
