// An input of something that converts to nothing: the kit refuses it with
// result 3 and the tool's "nothing converted" reason, writes no file and
// gives no buffer, unless the host allows an empty result.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "pluconv_kit.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pluconv {
namespace {

// Two lines that are both skipped.
constexpr std::string_view kSkipped = "1;2;3\r\n4,5\r\n";
// Both lines of kSkipped fail: "1;2;3" has 0 commas and "4,5" has 1, where a PLU line needs 13.
// The reason counts the two but quotes only the first, so a change to kSkipped must be carried
// over here.
constexpr std::string_view kSkippedReason =
    "nothing converted: 2 lines skipped, the first at line 1: the line has 0 commas, a PLU line "
    "needs 13: skipped";
// The two trailing spaces belong to the value: AllowEmptyWritesTheOutputOfNothing compares the
// whole output file with it.
constexpr std::string_view kMagic = "ZARQ_PX27_BINFILE_V4.01  ";

// The braces zero every field, so allow_empty stays 0 and an empty result is refused unless a test
// sets it. The size must be filled in as well, because the kit reads it to tell which fields the
// caller's struct has.
pluconv_options Options(int conversion = PLUCONV_TO_BINARY) {
    pluconv_options options{};
    options.size = sizeof options;
    options.conversion = conversion;
    return options;
}

TEST(KitEmptyResult, AnExistingTargetStaysAsItWasAndNoneIsCreated) {
    test::TempDir dir;
    const std::string input = dir / "in.txt";
    test::WriteFileBytes(input, std::string(kSkipped));
    for (const int conversion : {PLUCONV_TO_BINARY, PLUCONV_TO_SCALE_TEXT}) {
        SCOPED_TRACE(conversion);
        const pluconv_options options = Options(conversion);
        const std::string kept = dir / "kept";
        // The old content starts the way an output of the same conversion starts, so the target is
        // one the kit could have written earlier.
        const std::string earlier = conversion == PLUCONV_TO_BINARY
                                        ? std::string(kMagic) + "earlier records"
                                        : std::string("000207earlier\r\n");
        test::WriteFileBytes(kept, earlier);
        // Nothing is set here, so the values checked below are those the call wrote.
        pluconv_error error;
        EXPECT_EQ(pluconv_convert(&options, input.c_str(), kept.c_str(), &error),
                  PLUCONV_KIT_NOTHING_CONVERTED);
        EXPECT_EQ(error.code, 3);
        EXPECT_EQ(error.path, input);
        EXPECT_EQ(error.reason, kSkippedReason);
        EXPECT_STREQ(error.operation, "");
        EXPECT_EQ(test::ReadFileBytes(kept), earlier);

        const std::string absent = dir / "absent";
        EXPECT_EQ(pluconv_convert(&options, input.c_str(), absent.c_str(), &error), 3);
        EXPECT_FALSE(std::filesystem::exists(absent));
        // No temporary file is left beside it either.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    }
}

// Gives the scale text as a string. The bytes are copied out by their size before pluconv_free
// releases the kit's buffer, and the null last argument shows that a caller may do without an
// error struct.
std::string ScaleText(const std::string& source) {
    const pluconv_options options = Options(PLUCONV_TO_SCALE_TEXT);
    char* output = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(
        pluconv_convert_buffer(&options, source.data(), source.size(), &output, &size, nullptr),
        PLUCONV_KIT_COMPLETED);
    std::string text(output, size);
    pluconv_free(output);
    return text;
}

TEST(KitEmptyResult, FromMemoryThereIsNoBuffer) {
    struct Case {
        int conversion;
        std::string input;
        std::string reason;
    };
    // An article's 207 line with no 208 line after it reads back to nothing.
    const std::string article = "1,2000000000001,45,1.25,3,12,1,5,6,250,1,1,1,Apples\r\n";
    const std::string scaleText = ScaleText(article);
    const std::string line207 = scaleText.substr(0, scaleText.find("\r\n") + 2);
    const Case cases[] = {
        {PLUCONV_TO_BINARY, std::string(kSkipped), std::string(kSkippedReason)},
        {PLUCONV_TO_SCALE_TEXT, std::string(kSkipped), std::string(kSkippedReason)},
        {PLUCONV_FROM_SCALE_TEXT, line207 + "junk\r\n",
         "nothing converted: line 2: the read-back stops here: a line of 4 characters where the "
         "208 line of the article on line 1 belongs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conversion);
        const pluconv_options options = Options(c.conversion);
        char* output = reinterpret_cast<char*>(&output);  // not null: the call must clear it
        // A stale value for the same reason: the 0 checked below has to come from the call.
        std::size_t size = 99;
        pluconv_error error;
        EXPECT_EQ(pluconv_convert_buffer(&options, c.input.data(), c.input.size(), &output, &size,
                                         &error),
                  PLUCONV_KIT_NOTHING_CONVERTED);
        EXPECT_EQ(output, nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(error.reason, c.reason);
        // The path is empty because the input came from memory, unlike the file test above, where
        // it names the input.
        EXPECT_STREQ(error.path, "");
    }
}

// The same skipped input succeeds once allow_empty is 1. An empty binary result is still a file
// holding the magic alone, while an empty scale text has no bytes at all.
TEST(KitEmptyResult, AllowEmptyWritesTheOutputOfNothing) {
    test::TempDir dir;
    const std::string input = dir / "in.txt";
    const std::string output = dir / "out.bin";
    test::WriteFileBytes(input, std::string(kSkipped));
    pluconv_options options = Options();
    options.allow_empty = 1;
    pluconv_error error;
    ASSERT_EQ(pluconv_convert(&options, input.c_str(), output.c_str(), &error),
              PLUCONV_KIT_COMPLETED)
        << error.reason;
    EXPECT_EQ(test::ReadFileBytes(output), kMagic);

    options.conversion = PLUCONV_TO_SCALE_TEXT;
    char* bytes = nullptr;
    std::size_t size = 99;
    ASSERT_EQ(
        pluconv_convert_buffer(&options, kSkipped.data(), kSkipped.size(), &bytes, &size, &error),
        PLUCONV_KIT_COMPLETED);
    // A successful empty result is a real buffer of size 0, which tells it from a refusal, where
    // the pointer is null. It has a terminating zero past its size and must still be freed.
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(bytes[0], '\0');
    pluconv_free(bytes);
}

// The size ends just before allow_empty, while the memory there holds 0xFF bytes. If the kit read
// the field regardless of the size, it would find it non-zero and return PLUCONV_KIT_COMPLETED
// instead of refusing.
TEST(KitEmptyResult, AnOlderStructWithoutTheFieldRefusesWhateverLiesPastIt) {
    struct {
        pluconv_options options;
    } memory;
    std::memset(&memory, 0xFF, sizeof memory);
    memory.options.size = offsetof(pluconv_options, allow_empty);
    // After the memset, every field inside the stated size has to be given a real value, or the
    // kit would read 0xFF bytes as a setting or, for on_diagnostic, as a function to call. A field
    // added before allow_empty needs a line here too.
    memory.options.conversion = PLUCONV_TO_BINARY;
    memory.options.scale_type = 0;
    memory.options.input_format = PLUCONV_FORMAT_SOURCE;
    memory.options.encoding = PLUCONV_ENCODING_WINDOWS_1251;
    memory.options.strict = 0;
    memory.options.force = 0;
    memory.options.on_diagnostic = nullptr;
    memory.options.csv_decimal_comma = 0;
    char* output = nullptr;
    std::size_t size = 0;
    pluconv_error error;
    EXPECT_EQ(pluconv_convert_buffer(&memory.options, kSkipped.data(), kSkipped.size(), &output,
                                     &size, &error),
              PLUCONV_KIT_NOTHING_CONVERTED);
    EXPECT_EQ(output, nullptr);
}

// A check writes no output, so the input that a conversion refuses with 3 gives
// PLUCONV_KIT_REPORTED here, and the reason stays empty.
TEST(KitEmptyResult, TheCheckTellsTheWarningsNotAnEmptyResult) {
    const pluconv_options options = Options();
    pluconv_error error;
    EXPECT_EQ(pluconv_check_buffer(&options, kSkipped.data(), kSkipped.size(), &error),
              PLUCONV_KIT_REPORTED);
    EXPECT_STREQ(error.reason, "");
    // A text of no line to check, from an input of a line end alone: nothing to tell.
    EXPECT_EQ(pluconv_check_buffer(&options, "\r\n", 2, &error), PLUCONV_KIT_COMPLETED);
}

}  // namespace
}  // namespace pluconv
