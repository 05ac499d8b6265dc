// What a conversion does to the files around it: the output appears only
// when it is complete, and a failure never damages what was there before.
#include "io/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/sysmacros.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "convert/plu_converter.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/posix_only.h"
#include "support/temp_dir.h"

namespace pluconv {
namespace {

namespace fs = std::filesystem;

// One article, which converts to 25 + 15 + 68 = 108 bytes. The tests below use that size to
// recognise a finished output.
const std::string kSource = "12,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\r\n";
// Stands for an earlier output: after a failed conversion it must be found again byte for byte.
const std::string kPrevious = "a good binary file from yesterday";

// Uses a new converter for each call, so no state passes from one conversion to the next. Gives 0
// for success and 1 for a failed file.
int Convert(const std::string& input, const std::string& output) {
    CPluConverter converter;
    converter.SetInputPath(input.c_str());
    converter.SetOutputPath(output.c_str());
    return converter.ConvertToBinary(0);
}

// The names in a directory, to see that no temporary file is left behind.
std::string Listing(const fs::path& dir) {
    // A directory is iterated in no fixed order, so the names are sorted first. Each is followed
    // by a space: two files give "out.plu source.txt ", an empty directory gives "".
    std::set<std::string> sorted;
    for (const auto& entry : fs::directory_iterator(dir))
        sorted.insert(entry.path().filename().string());
    std::string names;
    for (const std::string& name : sorted) names += name + " ";
    return names;
}

// A directory with a valid source and no output yet. The two paths are built from dir, so dir has
// to be declared before them: members are initialised in the order of their declaration.
class ConversionFiles : public ::testing::Test {
protected:
    void SetUp() override { test::WriteFileBytes(dir / "source.txt", kSource); }
    test::TempDir dir;
    const std::string source = dir / "source.txt";
    const std::string output = dir / "out.plu";
};

// The listing matters as much as the bytes: a temporary file left beside the output would show up
// in it.
TEST_F(ConversionFiles, MissingInputLeavesAnExistingOutputAlone) {
    test::WriteFileBytes(output, kPrevious);
    EXPECT_EQ(Convert(dir / "missing.txt", output), 1);
    EXPECT_EQ(test::ReadFileBytes(output), kPrevious);
    EXPECT_EQ(Listing(dir.path()), "out.plu source.txt ");
}

TEST_F(ConversionFiles, MissingInputCreatesNoOutput) {
    EXPECT_EQ(Convert(dir / "missing.txt", output), 1);
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(ConversionFiles, OutputInAMissingDirectoryFailsAndCreatesNothing) {
    EXPECT_EQ(Convert(source, dir / "no/such/dir/out.plu"), 1);
    EXPECT_EQ(Listing(dir.path()), "source.txt ");
}

// The first conversion shows that both paths work, so the failures after it come from the paths
// not set: first neither, then only the input.
TEST_F(ConversionFiles, NullPathsFail) {
    EXPECT_EQ(Convert(source, output), 0);
    CPluConverter converter;
    EXPECT_EQ(converter.ConvertToBinary(0), 1);
    converter.SetInputPath(source.c_str());
    EXPECT_EQ(converter.ConvertToBinary(0), 1);
}

TEST_F(ConversionFiles, TheSameCallTwiceRewritesTheOutput) {
    ASSERT_EQ(Convert(source, output), 0);
    const std::string first = test::ReadFileBytes(output);
    ASSERT_EQ(Convert(source, output), 0);
    EXPECT_EQ(test::ReadFileBytes(output), first);
    // Still the size of one article: the second run replaced the output and did not append to it.
    EXPECT_EQ(first.size(), 25u + 15u + 68u);
    EXPECT_EQ(Listing(dir.path()), "out.plu source.txt ");
}

// /dev/full can be opened, but writing to it fails with ENOSPC, so the result 1 has to come from a
// write and not from the opening.
TEST_F(ConversionFiles, AFullDeviceIsAFailedFile) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(Convert(source, "/dev/full"), 1);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// Moving a finished file over the name would, for a user allowed to do so, put a regular file
// where the device was. A device therefore has to be written directly.
TEST_F(ConversionFiles, ADeviceIsWrittenNotReplaced) {
    PLUCONV_POSIX_ONLY("/dev/null");
    EXPECT_EQ(Convert(source, "/dev/null"), 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(ConversionFiles, AnInputThatCannotBeReadIsAFailedFile) {
    test::WriteFileBytes(output, kPrevious);
    EXPECT_EQ(Convert(dir.path().string(), output), 1);  // a directory opens but does not read
    EXPECT_EQ(test::ReadFileBytes(output), kPrevious);
    EXPECT_EQ(Listing(dir.path()), "out.plu source.txt ");
}

// The link holds a relative name, which counts from the link's own directory. The new bytes must
// arrive in target.plu, while link.plu stays a link; a file moved over the link's name would break
// both.
TEST_F(ConversionFiles, ALinkIsFollowedAndKept) {
    PLUCONV_POSIX_ONLY("symbolic links");
    test::WriteFileBytes(dir / "target.plu", kPrevious);
    fs::create_symlink("target.plu", dir / "link.plu");
    ASSERT_EQ(Convert(source, dir / "link.plu"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.plu"));
    EXPECT_EQ(test::ReadFileBytes(dir / "target.plu").size(), 25u + 15u + 68u);
}

TEST_F(ConversionFiles, ADanglingLinkCreatesTheFileItNames) {
    PLUCONV_POSIX_ONLY("symbolic links");
    fs::create_symlink("named.plu", dir / "link.plu");
    ASSERT_EQ(Convert(source, dir / "link.plu"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.plu"));
    EXPECT_EQ(test::ReadFileBytes(dir / "named.plu").size(), 25u + 15u + 68u);
}

// named.plu must not be in the listing: a failed conversion may not create the file the link
// points to, not even empty.
TEST_F(ConversionFiles, ADanglingLinkIsLeftDanglingByAFailure) {
    PLUCONV_POSIX_ONLY("symbolic links");
    fs::create_symlink("named.plu", dir / "link.plu");
    EXPECT_EQ(Convert(dir.path().string(), dir / "link.plu"), 1);  // the read fails
    EXPECT_EQ(Listing(dir.path()), "link.plu source.txt ");
}

// Device nodes exist on POSIX systems only.
#ifndef _WIN32
// A device node of the test's own, as /dev/null is.
bool MakeDevice(const std::string& path) {
    // Creating a device node usually needs privileges, so the callers skip their test when this
    // gives false.
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// Three ways to the same device: a conversion that succeeds, one whose input cannot be read, and
// one through a link. The failure counts too, since cleaning up after it must not remove the
// device.
TEST_F(ConversionFiles, ADeviceIsNeverReplaced) {
    const std::string device = dir / "device";
    if (!MakeDevice(device)) GTEST_SKIP() << "mknod refused: " << std::strerror(errno);
    EXPECT_EQ(Convert(source, device), 0);
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(Convert(dir.path().string(), device), 1);
    EXPECT_TRUE(fs::is_character_file(device));
    fs::create_symlink("device", dir / "link");
    EXPECT_EQ(Convert(source, dir / "link"), 0);
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(Listing(dir.path()), "device link source.txt ");
}

// At Open the name is a regular file, at Commit it is a device. What Open found out about the path
// is then no longer true, so Commit has to look again before it replaces anything.
TEST(OutputFile, ANameThatADeviceTookWhileItWasWrittenIsNotReplaced) {
    test::TempDir dir;
    const std::string path = dir / "out.bin";
    test::WriteFileBytes(path, kPrevious);
    OutputFile out;
    ASSERT_TRUE(out.Open(path.c_str()));
    out.Write("new");
    fs::remove(path);
    if (!MakeDevice(path)) GTEST_SKIP() << "mknod refused: " << std::strerror(errno);
    EXPECT_FALSE(out.Commit());
    EXPECT_TRUE(fs::is_character_file(path));
    // The output object is still alive here, so the refused Commit itself has removed the
    // temporary file, not the destructor.
    EXPECT_EQ(Listing(dir.path()), "out.bin ");
}

#endif  // _WIN32

TEST(OutputFile, ADirectoryMovedAwayWhileItWasWrittenKeepsNothingOfIt) {
    // Windows keeps a directory that holds an open file in place; Wine moves
    // it, and the file then stays in the moved directory.
    PLUCONV_POSIX_ONLY("moving a directory that holds an open file");
    test::TempDir dir;
    fs::create_directory(dir / "plu");
    test::WriteFileBytes(dir / "plu/out.bin", kPrevious);
    OutputFile out;
    ASSERT_TRUE(out.Open((dir / "plu/out.bin").c_str()));
    // More than the 256 KiB buffer holds, so part of it has left the buffer before the directory
    // moves.
    out.Write(std::string(600 * 1024, 'x'));
    fs::rename(dir / "plu", dir / "moved");
    // The path leads to a directory again, but to a different one. That the path exists is
    // therefore not enough for Commit to succeed.
    fs::create_directory(dir / "plu");  // another one under the name
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(Listing(dir.path()), "moved plu ");
    EXPECT_EQ(Listing(dir / "plu"), "");
    // Only the old file is left in the moved directory: the unfinished one is removed there,
    // although its directory no longer has the name it was opened under.
    EXPECT_EQ(Listing(dir / "moved"), "out.bin ");
    EXPECT_EQ(test::ReadFileBytes(dir / "moved/out.bin"), kPrevious);
}

TEST(OutputFile, AnEmptyPathIsNoFile) {
    OutputFile out;
    EXPECT_FALSE(out.Open(""));
    EXPECT_NE(out.Error(), 0);  // each system has its own number for it
}

// The test gets no result from Write, so the error has to be kept until Commit returns false and
// Error tells the cause.
TEST(OutputFile, AFailedWriteOfAWholeBufferOrMoreFailsTheCommit) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Written past the buffer, straight to the device, and nothing after it.
    OutputFile out;
    ASSERT_TRUE(out.Open("/dev/full"));
    out.Write(std::string(256 * 1024, 'x'));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(out.Error(), ENOSPC);
}

// FIFOs and SIGPIPE are POSIX's.
#ifndef _WIN32
TEST_F(ConversionFiles, AReaderThatQuitsEarlyFailsTheConversionWithoutASignal) {
    std::string big;
    // substr(2) cuts the "12" off kSource, and n takes its place: "1,42,0,9.99,...",
    // "2,42,0,9.99,..." and so on. The 19999 articles come to more than a megabyte at 68 bytes
    // each, far more than a pipe usually holds, so the writer is still busy when the reader goes
    // away.
    for (int n = 1; n < 20000; ++n) big += std::to_string(n) + kSource.substr(2);
    test::WriteFileBytes(source, big);
    const std::string fifo = dir / "out.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The host is this test: a SIGPIPE would end it.
    std::thread reader([&fifo] {
        // Opening a FIFO for reading waits for a writer and the other way round, so the reader
        // needs a thread of its own.
        std::ifstream in(fifo, std::ios::binary);
        // One byte is asked for, then the stream closes at the end of the lambda. Later writes
        // find no reader and must end as a failed file.
        in.get();
    });
    EXPECT_EQ(Convert(source, fifo), 1);
    reader.join();
}
#endif  // _WIN32

TEST_F(ConversionFiles, AnExistingOutputKeepsItsPermissions) {
    PLUCONV_POSIX_ONLY("file modes");
    test::WriteFileBytes(output, kPrevious);
    // This is 0640. A new file under the common umask 022 would get 0644, so a replacement that
    // did not take over the old mode would be noticed.
    fs::permissions(output, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(Convert(source, output), 0);
    EXPECT_EQ(fs::status(output).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ConversionFiles, ANewOutputGetsTheUsualPermissions) {
    PLUCONV_POSIX_ONLY("file modes and the umask");
    // The umask is set so that the result does not depend on the environment: 0666 without 022 is
    // 0644.
    const auto mask = umask(022);
    const int rc = Convert(source, output);
    // The umask belongs to the whole process, so it is put back before the assertion, which may
    // leave the test.
    umask(mask);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(fs::status(output).permissions(), fs::perms(0644));
}

TEST_F(ConversionFiles, TheSourceMayBeTheOutput) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the source is still open, without FILE_SHARE_DELETE, when the "
                    "new file is moved over it, and the move fails (result 1, file kept)";
#endif
    // The source is read whole before the output takes its place.
    ASSERT_EQ(Convert(source, source), 0);
    EXPECT_EQ(test::ReadFileBytes(source).size(), 25u + 15u + 68u);
}

// How a conversion writes its output: bytes, room written in place (some of
// it taken back), and a patch of bytes written before.
struct OutputCall {
    // The kind decides which of the fields below count: unextend is read for kExtend alone, at for
    // kPatch alone.
    enum Kind { kWrite, kExtend, kPatch } kind;
    std::size_t size;
    // Each repetition gets a new seed and so different bytes.
    std::size_t times = 1;
    // At most size, since the expected bytes are cut to size - unextend.
    std::size_t unextend = 0;  // kExtend: bytes taken back after each
    // The patch has to lie within what was written before, because it replaces bytes and must not
    // lengthen the output.
    std::int64_t at = 0;       // kPatch: where
};

struct WriteCase {
    const char* what;
    std::vector<OutputCall> calls;
};

// Bytes that tell one place of the output from another.
std::string Bytes(std::size_t size, std::size_t seed) {
    std::string bytes(size, '\0');
    // Gives printable characters from '!' to 'z'. Seed 1 starts with '!' + 31 = '@', then '!' + 38
    // = 'G'. Neighbouring seeds start 31 places apart, so pieces that are swapped, lost or written
    // twice show up as wrong bytes.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('!' + (seed * 31 + i * 7) % 90);
    return bytes;
}

// Makes the calls on `out`, and gives the bytes they must leave.
std::string MakeCalls(OutputFile& out, const std::vector<OutputCall>& calls) {
    // A plain string is kept in step with the output and serves as the model to compare the file
    // with.
    std::string expected;
    std::size_t seed = 0;
    for (const OutputCall& call : calls) {
        for (std::size_t n = 0; n < call.times; ++n, ++seed) {
            const std::string bytes = Bytes(call.size, seed);
            switch (call.kind) {
                case OutputCall::kWrite:
                    out.Write(bytes);
                    expected += bytes;
                    break;
                case OutputCall::kExtend:
                    // Extend gives room for size bytes that the caller fills itself. Unextend then
                    // takes the last of them back: 327 with 5 taken back leaves 322, and the next
                    // call goes on right after those.
                    std::memcpy(out.Extend(call.size), bytes.data(), call.size);
                    out.Unextend(call.unextend);
                    expected += bytes.substr(0, call.size - call.unextend);
                    break;
                case OutputCall::kPatch: {
                    // The end is remembered and sought again after the patch; otherwise the next
                    // write would land in the middle of the output, behind the patched bytes.
                    const std::int64_t end = out.Tell();
                    out.Seek(call.at);
                    out.Write(bytes);
                    out.Seek(end);
                    // As many bytes go in as come out, so the model keeps its length.
                    expected.replace(static_cast<std::size_t>(call.at), call.size, bytes);
                    break;
                }
            }
        }
    }
    return expected;
}

class WrittenInBackground : public ::testing::TestWithParam<WriteCase> {};

// The same bytes whether the full buffers are written on the output's own
// thread from the first on, or by the caller.
TEST_P(WrittenInBackground, LeavesTheSameBytes) {
    test::TempDir dir;
    // From 0 on, the background thread gets the full buffers from the start. 1 << 40 is a
    // terabyte, which none of the cases reaches, so there the caller does the writing. The second
    // round also replaces the file of the first.
    for (const std::int64_t from : {std::int64_t{0}, std::int64_t{1} << 40}) {
        SCOPED_TRACE(from);
        const std::string path = dir / "out.bin";
        OutputFile out;
        // Set before Open, as in the other tests that use it.
        out.WriteInBackgroundFrom(from);
        ASSERT_TRUE(out.Open(path.c_str()));
        const std::string expected = MakeCalls(out, GetParam().calls);
        ASSERT_TRUE(out.Commit());
        const std::string written = test::ReadFileBytes(path);
        ASSERT_EQ(written.size(), expected.size());
        // Compared as a bool, since EXPECT_EQ would print megabytes on a difference.
        EXPECT_TRUE(written == expected);
    }
}

constexpr std::size_t kKiB = 1024;

// The sizes are made to miss the buffer's edges: 37 * 60000 bytes fill more than eight buffers of
// 256 KiB, and 37 does not divide a buffer evenly, so writes fall across the edges. The 3 bytes
// before the large writes leave a partly filled buffer to be dealt with first. The patches at 16
// and at 2000000 both hit bytes of the first 68 * 30000 = 2040000, which by then have mostly left
// the buffer.
INSTANTIATE_TEST_SUITE_P(
    Calls, WrittenInBackground,
    ::testing::Values(WriteCase{"nothing", {}},
                      WriteCase{"less than a buffer", {{OutputCall::kWrite, 100 * kKiB}}},
                      WriteCase{"small writes over many buffers",
                                {{OutputCall::kWrite, 37, 60000}}},
                      WriteCase{"room in place, some taken back",
                                {{OutputCall::kExtend, 327, 8000, 5}, {OutputCall::kWrite, 3}}},
                      WriteCase{"writes larger than a buffer",
                                {{OutputCall::kWrite, 3},
                                 {OutputCall::kWrite, 600 * kKiB},
                                 {OutputCall::kWrite, 1024 * kKiB + 7},
                                 {OutputCall::kWrite, 256 * kKiB}}},
                      WriteCase{"a patch after buffers were handed on, and more after it",
                                {{OutputCall::kWrite, 68, 30000},
                                 {OutputCall::kPatch, 15, 1, 0, 16},
                                 {OutputCall::kWrite, 68, 30000},
                                 {OutputCall::kPatch, 15, 1, 0, 2000000}}}),
    test::NamedByWhat{});

TEST(OutputFile, AFailedWriteOnTheOutputsOwnThreadFailsTheCommit) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    OutputFile out;
    out.WriteInBackgroundFrom(0);
    ASSERT_TRUE(out.Open("/dev/full"));
    // 40000 * 68 bytes are more than ten buffers, so the caller goes on writing after the
    // background thread has met the error. The error must still reach Commit, together with the
    // operation that failed.
    for (int n = 0; n < 40000; ++n) out.Write(Bytes(68, 0));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(std::string(out.FailedOperation()), "write");
    EXPECT_EQ(out.Error(), ENOSPC);
}

// Outputs of their own on many threads at once, each with its own writer.
TEST(OutputFile, OutputsWrittenInBackgroundOnManyThreadsAtOnce) {
    test::TempDir dir;
    constexpr int kThreads = 8;
    std::vector<std::string> expected(kThreads);
    // char and not bool: std::vector<bool> packs its elements into shared words, and threads
    // setting neighbouring ones would race. A thread that leaves early because Open failed keeps
    // its 0, which the check below reports.
    std::vector<char> committed(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            OutputFile out;
            out.WriteInBackgroundFrom(0);
            const std::string path = dir / ("out" + std::to_string(t));
            if (!out.Open(path.c_str())) return;
            // The write size differs from thread to thread, 61 to 68 bytes, so output that got
            // into another thread's file would change its bytes or its length.
            expected[t] =
                MakeCalls(out, {{OutputCall::kWrite, static_cast<std::size_t>(61 + t), 20000},
                                {OutputCall::kPatch, 9, 1, 0, 100}});
            committed[t] = out.Commit();
        });
    }
    // expected and committed are filled by the threads and may be read only after the join.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(committed[t]) << t;
        EXPECT_TRUE(test::ReadFileBytes(dir / ("out" + std::to_string(t))) == expected[t]) << t;
    }
}

TEST(OutputFile, NothingAppearsUntilCommitAndADroppedOutputLeavesNothing) {
    test::TempDir dir;
    const std::string path = dir / "out.bin";
    {
        OutputFile out;
        ASSERT_TRUE(out.Open(path.c_str()));
        out.Write(std::string(600 * 1024, 'x'));  // more than the buffer holds
        // Part of the bytes is already out of the buffer, yet the final name must not exist before
        // Commit.
        EXPECT_FALSE(fs::exists(path));
    }
    // The block above ended without a Commit, so the destructor has to remove what was written so
    // far.
    EXPECT_EQ(Listing(dir.path()), "");
    {
        OutputFile out;
        ASSERT_TRUE(out.Open(path.c_str()));
        out.Write("abc");
        // The large write comes while "abc" is still buffered; the three bytes must reach the file
        // before it.
        out.Write(std::string(600 * 1024, 'y'));
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(test::ReadFileBytes(path), "abc" + std::string(600 * 1024, 'y'));
    EXPECT_EQ(Listing(dir.path()), "out.bin ");
}

}  // namespace
}  // namespace pluconv
