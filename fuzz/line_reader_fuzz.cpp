// Any bytes as an input, read line by line from a pipe written in pieces
// (sizes seeded by the first byte; the second one puts up to ~1 MB of one
// long line in front, past the reader's first buffers): the lines are the
// input exactly, cut at each LF with a CR before it dropped, and the count
// of lines ahead agrees with them.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "io/input_file.h"
#include "io/line_reader.h"
#include "support/fuzz_check.h"

namespace {

using namespace pluconv;
using fuzz::Require;

constexpr std::size_t kLongLineStep = 4000;

void WriteInPieces(int fd, std::string_view bytes, unsigned seed) {
    std::minstd_rand random(seed);
    std::uniform_int_distribution<std::size_t> pieceSize(1, 70000);
    while (!bytes.empty()) {
        const std::size_t piece = std::min(pieceSize(random), bytes.size());
        const ssize_t written = write(fd, bytes.data(), piece);
        Require(written > 0, "the pipe takes the input");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    close(fd);
}

// Checks one line against the input at `at` and moves past it.
void Match(std::string_view input, std::size_t& at, const SourceLine& line) {
    Require(input.substr(at, line.text.size()) == line.text, "a line is the input's bytes");
    Require(line.text.find('\n') == std::string_view::npos, "a line holds no LF");
    at += line.text.size();
    if (!line.terminated) {
        Require(at == input.size(), "only the last line may lack its LF");
        return;
    }
    if (input.substr(at, 2) == "\r\n") {
        at += 2;
        return;
    }
    Require(input.substr(at, 1) == "\n" && !line.text.ends_with('\r'),
            "a line ends at an LF, without a CR right before it");
    at += 1;
}

// What CountLinesAhead should find from `at`, by a plain walk of the input.
LinesAhead ExpectedAhead(std::string_view input, std::size_t at, std::size_t limit) {
    LinesAhead expected;
    std::size_t bytes = 0;
    while (bytes < limit && at < input.size()) {
        const std::size_t lf = input.find('\n', at);
        std::size_t end = lf == std::string_view::npos ? input.size() : lf;
        if (lf != std::string_view::npos && end > at && input[end - 1] == '\r') --end;
        bytes += end - at + 1;
        if (end > at) ++expected.nonEmpty;
        at = lf == std::string_view::npos ? input.size() : lf + 1;
    }
    expected.all = bytes < limit;
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::string input(data[1] * kLongLineStep, 'x');
    input.append(reinterpret_cast<const char*>(data) + 2, size - 2);

    int fds[2];
    Require(pipe(fds) == 0, "a pipe can be made");
    std::thread writer(WriteInPieces, fds[1], std::string_view(input), data[0]);
    InputFile file;
    const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
    Require(file.Open(path.c_str()), "the pipe opens by its name");
    close(fds[0]);
    LineReader reader(file);
    // Every line, or (with bit 3 of the first byte) a few and then the count
    // of those ahead.
    const bool countAhead = (data[0] & 8) != 0;
    const std::uint64_t readFirst = countAhead ? data[0] % 8 : UINT64_MAX;
    std::size_t at = 0;
    SourceLine line;
    for (std::uint64_t lines = 1; lines <= readFirst && reader.Next(line); ++lines) {
        Match(input, at, line);
        Require(reader.LineNumber() == lines, "lines are numbered from 1");
    }
    if (countAhead) {
        const std::size_t limit = size * 16;
        const LinesAhead expected = ExpectedAhead(input, at, limit);
        const LinesAhead counted = CountLinesAhead(reader, limit);
        Require(counted.nonEmpty == expected.nonEmpty && counted.all == expected.all,
                "the lines ahead are counted up to the limit");
        // The rest unread, so that the writer can finish.
        char rest[65536];
        while (file.Read(rest, sizeof rest) > 0) {
        }
    } else {
        Require(at == input.size(), "the lines are the whole input");
    }
    writer.join();
    Require(!reader.Failed(), "a pipe read to its end does not fail");
    return 0;
}
