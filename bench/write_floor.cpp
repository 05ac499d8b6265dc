// Reads a file and writes as many bytes as a conversion wrote to a new file,
// with write() of a filled buffer: what reading its source and writing its
// output alone cost, a floor under a conversion's time.
//
// usage: pluconv_write_floor SOURCE BYTES OUTPUT
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
char buffer[kBufferSize];

int Fail(const char* what, const char* path) {
    std::fprintf(stderr, "pluconv_write_floor: %s: %s: %s\n", path, what, std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: pluconv_write_floor SOURCE BYTES OUTPUT\n", stderr);
        return 64;
    }
    const int source = open(argv[1], O_RDONLY);
    if (source < 0) return Fail("open", argv[1]);
    for (;;) {
        const ssize_t n = read(source, buffer, kBufferSize);
        if (n < 0) return Fail("read", argv[1]);
        if (n == 0) break;
    }
    close(source);
    std::memset(buffer, 'x', kBufferSize);
    const int output = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output < 0) return Fail("create", argv[3]);
    for (unsigned long long left = std::strtoull(argv[2], nullptr, 10); left > 0;) {
        const std::size_t chunk = left < kBufferSize ? left : kBufferSize;
        const ssize_t n = write(output, buffer, chunk);
        if (n <= 0) return Fail("write", argv[3]);
        left -= static_cast<unsigned long long>(n);
    }
    if (close(output) != 0) return Fail("close", argv[3]);
    return 0;
}
