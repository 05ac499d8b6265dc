/*
 * Runs the scale text conversions on real files and checks both the code returned and what is left
 * on disk. Each run goes through Convert, which sets the two paths on a new converter and then
 * calls the conversion it was handed. The code is 0 for success, 1 when a file cannot be read or
 * written, and 2 for a scale type other than 0 and 1, which also shows a message. The failure
 * tests are parameterised, so both scale types and the read-back meet the same demands.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/code_pages.h"
#include "convert/module_state.h"
#include "convert/plu_converter.h"
#include "support/canonical_lines.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pluconv {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

using test::kApplesPair;

const std::string kPears = test::kPearsLine + "\r\n";

// The context is the vector given to ModuleState beside this function. The text is copied into it,
// since a string_view does not keep the characters alive after the call.
void Collect(void* context, std::string_view text) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(text);
}

int Convert(const std::string& input, const std::string& output,
            const std::function<int(CPluConverter&)>& conversion) {
    CPluConverter converter;
    converter.SetInputPath(input.c_str());
    converter.SetOutputPath(output.c_str());
    return conversion(converter);
}

class UnsupportedScaleType : public testing::TestWithParam<int> {};

TEST_P(UnsupportedScaleType, ShowsTheMessageAndTouchesNoFile) {
    std::vector<std::string> messages;
    const ModuleState capture{&Collect, &messages};
    // The guard is declared after the vector and so is destroyed before it: the collector's target
    // outlives the capture.
    const ModuleStateGuard guard(capture);
    test::TempDir dir;
    WriteFileBytes(dir / "source.txt", kPears);
    WriteFileBytes(dir / "old.txt", "old");
    const int type = GetParam();
    const auto convert = [type](CPluConverter& c) { return c.ConvertToScaleText(type); };

    // The source is valid, so the 2 comes from the type alone. One run has an existing output and
    // the other none; each shows its own message, hence two.
    EXPECT_EQ(Convert(dir / "source.txt", dir / "old.txt", convert), 2);
    EXPECT_EQ(Convert(dir / "source.txt", dir / "new.txt", convert), 2);
    ASSERT_EQ(messages.size(), 2u);
    // The message arrives in Windows-1251 and is converted before it is compared with this UTF-8
    // literal.
    EXPECT_EQ(Cp1251ToUtf8(messages[0]), "ошибка в выборе типа весов!");
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_EQ(ReadFileBytes(dir / "source.txt"), kPears);
    EXPECT_EQ(ReadFileBytes(dir / "old.txt"), "old");
    EXPECT_FALSE(fs::exists(dir / "new.txt"));
}

// 2 and -1 lie directly beside the accepted types 0 and 1.
INSTANTIATE_TEST_SUITE_P(Types, UnsupportedScaleType, testing::Values(2, -1, 3, 1000));

TEST(ScaleTextTypes, ZeroAndOneShowNoMessage) {
    std::vector<std::string> messages;
    const ModuleState capture{&Collect, &messages};
    const ModuleStateGuard guard(capture);
    test::TempDir dir;
    WriteFileBytes(dir / "source.txt", kPears);
    for (const int type : {0, 1}) {
        EXPECT_EQ(Convert(dir / "source.txt", dir / "out.txt",
                          [type](CPluConverter& c) { return c.ConvertToScaleText(type); }),
                  0);
    }
    EXPECT_TRUE(messages.empty());
}

// The input must give some output, because /dev/full fails only once bytes are written to it, and
// OutputIsReplacedWhole expects a file that is not empty.
struct ConversionCase {
    const char* what;
    std::function<int(CPluConverter&)> convert;
    std::string input;  // one that converts to a non-empty output

    friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.what; }
};

class FailedFile : public testing::TestWithParam<ConversionCase> {};

TEST_P(FailedFile, MissingOrUnreadableInputLeavesTheOutputAsItWas) {
    test::TempDir dir;
    WriteFileBytes(dir / "old.txt", "old");
    fs::create_directory(dir / "directory");
    EXPECT_EQ(Convert(dir / "missing.txt", dir / "old.txt", GetParam().convert), 1);
    // A directory exists but cannot be read as a file, so it counts as a failed input just as a
    // missing path does.
    EXPECT_EQ(Convert(dir / "directory", dir / "old.txt", GetParam().convert), 1);
    EXPECT_EQ(Convert(dir / "missing.txt", dir / "new.txt", GetParam().convert), 1);
    EXPECT_EQ(ReadFileBytes(dir / "old.txt"), "old");
    EXPECT_FALSE(fs::exists(dir / "new.txt"));
}

TEST_P(FailedFile, WriteFailureGivesOne) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    test::TempDir dir;
    WriteFileBytes(dir / "input.txt", GetParam().input);
    EXPECT_EQ(Convert(dir / "input.txt", "/dev/full", GetParam().convert), 1);
}

TEST_P(FailedFile, OutputInAMissingDirectoryGivesOneAndCreatesNothing) {
    test::TempDir dir;
    WriteFileBytes(dir / "input.txt", GetParam().input);
    EXPECT_EQ(Convert(dir / "input.txt", dir / "missing/out.txt", GetParam().convert), 1);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_P(FailedFile, OutputIsReplacedWhole) {
    test::TempDir dir;
    WriteFileBytes(dir / "input.txt", GetParam().input);
    // The old file is far longer than the new output, and neither output has an 'x' in it, so a
    // single 'x' left would betray an old tail.
    WriteFileBytes(dir / "out.txt", std::string(100000, 'x'));
    EXPECT_EQ(Convert(dir / "input.txt", dir / "out.txt", GetParam().convert), 0);
    const std::string written = ReadFileBytes(dir / "out.txt");
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written.find('x'), std::string::npos);
    // The two entries are input.txt and out.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, FailedFile,
    testing::Values(
        ConversionCase{"type 0", [](CPluConverter& c) { return c.ConvertToScaleText(0); }, kPears},
        ConversionCase{"type 1", [](CPluConverter& c) { return c.ConvertToScaleText(1); }, kPears},
        ConversionCase{"read back", [](CPluConverter& c) { return c.ConvertScaleTextToSource(); },
                       kApplesPair}),
    test::NamedByWhat());

}  // namespace
}  // namespace pluconv
