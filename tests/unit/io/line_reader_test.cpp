/*
 * Writes byte strings to temporary files, reads them back line by line and compares the text, the
 * line-end flag and the way the reading ended. ReadAll serves input that must be read to its end,
 * ReadUntilFailure input that may stop the reader early, and both open an InputFile before they
 * hand it to the LineReader. Next returns false both at the end of the file and on a failure, so
 * the helpers ask Failed or HowItFailed afterwards. The sizes are chosen around two edges, the
 * reader's buffer and LineReader::kMaxLineLength.
 */
#include "io/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/posix_only.h"
#include "support/temp_dir.h"

namespace pluconv {
namespace {

// Owns a copy of the line's text, so lines can be collected and compared after the reader has
// moved on. The defaulted comparison covers the flag too: "b" with and without a line end are
// different results.
struct Read {
    std::string text;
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
    for (SourceLine line; reader.Next(line);)
        lines.push_back({std::string(line.text), line.terminated});
    // Without this check a reading broken off by an error would look like a shorter file.
    EXPECT_FALSE(reader.Failed());
    return lines;
}

// Of "a\r\r\n" only the second CR belongs to the line end, so "a\r" remains; a CR with no LF after
// it is text. The case with a NUL passes its length, since a string made from the bare literal
// would end at the NUL.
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

// 700 KiB and more spans several buffers, so these lines have to be pieced together. The lines of
// exactly kMaxLineLength end in CR LF, in LF and in nothing: the line end does not count towards
// the limit.
TEST(LineReader, ReadsLinesUpToTheLimitWhole) {
    const std::string longLine(700 * 1024 + 3, 'x');
    const std::string longest(LineReader::kMaxLineLength, 'z');
    const std::string bytes = "short\r\n" + longLine + "\r\n" + longLine + "y\n" + longest +
                              "\r\n" + longest + "\n" + longest;
    const std::vector<Read> expected = {{"short", true}, {longLine, true}, {longLine + "y", true},
                                        {longest, true}, {longest, true},  {longest, false}};
    EXPECT_EQ(ReadAll(bytes), expected);
}

// The reader over a file, and what it read before it failed.
struct Failing {
    std::vector<Read> lines;
    LineReader::Failure failure;
    std::uint64_t lineNumber;
};

// Reads one line in the normal way, then the rest, after OnlyLookFromHere if asked. The lines read
// before a failure are kept, so a test can tell that nothing of the failing line was delivered.
Failing ReadUntilFailure(const std::string& bytes, bool onlyLooking = false) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "in.txt", bytes);
    InputFile file;
    EXPECT_TRUE(file.Open((dir / "in.txt").c_str()));
    LineReader reader(file);
    Failing read{{}, LineReader::Failure::kNone, 0};
    SourceLine line;
    if (reader.Next(line)) read.lines.push_back({std::string(line.text), line.terminated});
    if (onlyLooking) reader.OnlyLookFromHere();
    while (reader.Next(line)) read.lines.push_back({std::string(line.text), line.terminated});
    // While only looking, HowItFailed may still name a cause, but Failed must stay false.
    EXPECT_EQ(reader.Failed(), !onlyLooking && reader.HowItFailed() != LineReader::Failure::kNone);
    read.failure = reader.HowItFailed();
    read.lineNumber = reader.LineNumber();
    return read;
}

// The CR case counts up to the limit and over it: over.substr(1) is kMaxLineLength bytes, the
// first CR is text and makes it one more, and only the second CR goes with the LF. The line after
// the long one must not be delivered either.
TEST(LineReader, ALineBeyondTheLimitFailsTheReadingAtItsNumber) {
    const std::string over(LineReader::kMaxLineLength + 1, 'x');
    const std::vector<Read> first = {{"first", true}};
    struct Case {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"one byte over, LF", "first\n" + over + "\nlast\n"},
        {"one byte over, CR LF", "first\n" + over + "\r\nlast\n"},
        {"one byte over at the end", "first\n" + over},
        {"a CR kept inside", "first\n" + over.substr(1) + "\r\r\n"},
        {"far over, no line end", "first\n" + std::string(3 * LineReader::kMaxLineLength, '0')},
    };
    for (const Case& c : cases) {
        const Failing read = ReadUntilFailure(c.bytes);
        EXPECT_EQ(read.lines, first) << c.name;
        EXPECT_EQ(read.failure, LineReader::Failure::kLineTooLong) << c.name;
        EXPECT_EQ(read.lineNumber, 2u) << c.name;
    }
}

// The first line is read normally and the second while looking. The long third line ends the loop
// and leaves its cause in HowItFailed, though the reading does not count as failed.
TEST(LineReader, ALineTooLongWhileOnlyLookingFailsNothing) {
    const Failing read = ReadUntilFailure(
        "first\nsecond\n" + std::string(LineReader::kMaxLineLength + 1, 'x'), true);
    const std::vector<Read> expected = {{"first", true}, {"second", true}};
    EXPECT_EQ(read.lines, expected);
    EXPECT_EQ(read.failure, LineReader::Failure::kLineTooLong);
}

TEST(LineReader, KeepsCrLfSplitAcrossReads) {
    // Lines that end exactly at and around the buffer's edge.
    for (std::size_t first : {256 * 1024 - 2, 256 * 1024 - 1, 256 * 1024, 256 * 1024 + 1}) {
        // With 256 * 1024 - 1 letters the CR is the last byte of the first 256 KiB and the LF the
        // first byte after it; the other lengths move the pair to either side of that edge.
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
    // Next alone would make this look like an empty file; Failed tells the two apart.
    EXPECT_FALSE(reader.Next(line));
    EXPECT_TRUE(reader.Failed());
}

}  // namespace
}  // namespace pluconv
