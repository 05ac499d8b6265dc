/*
 * Checks how a file's bytes are split into lines, by writing them to a temporary file and reading
 * that through the reader until it gives no more. Whole lists are compared, text and terminator
 * together, so a lost or extra line fails as a wrong byte does. A failed read ends the lines just
 * as the end of the file does, and Failed() tells the two apart.
 */
#include "frame/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/posix_only.h"
#include "support/temp_dir.h"

namespace pluconv {
namespace {

struct Read {
    std::string text;
    // False for a last line that the end of the file closes instead of an LF.
    bool terminated;
    bool operator==(const Read&) const = default;
};

std::vector<Read> ReadAll(const std::string& bytes) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "in.txt", bytes);
    InputFile file;
    EXPECT_TRUE(file.Open((dir / "in.txt").c_str()));
    LineReader reader(file);
    std::vector<Read> lines;
    // Each text is copied, since the reader and the file are gone once this returns.
    for (SourceLine line; reader.Next(line);)
        lines.push_back({std::string(line.text), line.terminated});
    EXPECT_FALSE(reader.Failed());
    return lines;
}

TEST(LineReader, SplitsAtLfAndDropsOnlyACrRightBeforeIt) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Read> lines;
    } const cases[] = {
        {"empty file", "", {}},
        {"lf", "a\nb\n", {{"a", true}, {"b", true}}},
        {"crlf", "a\r\nb\r\n", {{"a", true}, {"b", true}}},
        {"no final end", "a\nb", {{"a", true}, {"b", false}}},
        {"inner cr kept", "a\rb\r\n", {{"a\rb", true}}},
        {"final cr kept", "a\r", {{"a\r", false}}},
        {"two crs", "a\r\r\n", {{"a\r", true}}},
        {"empty lines", "\n\r\nx", {{"", true}, {"", true}, {"x", false}}},
        {"nul is a byte", std::string("a\0b\n", 4), {{std::string("a\0b", 3), true}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.name;
}

TEST(LineReader, ReadsLinesLongerThanItsBufferWhole) {
    // 716803 bytes, more than twice the 256 KiB at whose edge the next test splits its lines.
    const std::string longLine(700 * 1024 + 3, 'x');
    const std::string bytes = "short\r\n" + longLine + "\r\n" + longLine + "y\nend";
    const std::vector<Read> expected = {
        {"short", true}, {longLine, true}, {longLine + "y", true}, {"end", false}};
    EXPECT_EQ(ReadAll(bytes), expected);
}

TEST(LineReader, KeepsCrLfSplitAcrossReads) {
    // Lines that end exactly at and around the buffer's edge.
    for (std::size_t first : {256 * 1024 - 2, 256 * 1024 - 1, 256 * 1024, 256 * 1024 + 1}) {
        // With 262143 letters the CR is the last byte of the first 256 KiB and the LF the first of
        // the next.
        const std::string a(first, 'a');
        const std::vector<Read> expected = {{a, true}, {"b", true}};
        EXPECT_EQ(ReadAll(a + "\r\nb\r\n"), expected) << first;
    }
}

TEST(LineReader, ReportsAReadError) {
    PLUCONV_POSIX_ONLY("a directory that opens for reading");
    test::TempDir dir;
    InputFile file;
    // A directory opens on this platform but cannot be read.
    ASSERT_TRUE(file.Open(dir.path().string().c_str()));
    LineReader reader(file);
    SourceLine line;
    EXPECT_FALSE(reader.Next(line));
    EXPECT_TRUE(reader.Failed());
}

}  // namespace
}  // namespace pluconv
