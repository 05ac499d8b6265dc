/*
 * What a conversion called many times in one process cannot do without, as
 * often: open and read the source, write as many bytes as the conversion
 * wrote to a new file beside the output, sync it, and rename it over the
 * output.
 *
 * usage: pluconv_per_call_floor REPEAT SOURCE BYTES OUTPUT
 */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char buffer[256 * 1024];

static int Fail(const char* what, const char* path) {
    fprintf(stderr, "pluconv_per_call_floor: %s: %s: %s\n", path, what, strerror(errno));
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fputs("usage: pluconv_per_call_floor REPEAT SOURCE BYTES OUTPUT\n", stderr);
        return 64;
    }
    const long repeat = strtol(argv[1], NULL, 10);
    const size_t bytes = (size_t)strtoull(argv[3], NULL, 10);
    if (bytes > sizeof buffer) {
        fputs("pluconv_per_call_floor: BYTES is more than one buffer\n", stderr);
        return 64;
    }
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.floor-tmp", argv[4]);
    for (long n = 0; n < repeat; ++n) {
        const int source = open(argv[2], O_RDONLY | O_CLOEXEC);
        if (source < 0) return Fail("open", argv[2]);
        while (read(source, buffer, sizeof buffer) > 0) {
        }
        close(source);
        const int output = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (output < 0) return Fail("create", temporary);
        if (write(output, buffer, bytes) != (ssize_t)bytes) return Fail("write", temporary);
        if (fdatasync(output) != 0) return Fail("sync", temporary);
        if (close(output) != 0) return Fail("close", temporary);
        if (rename(temporary, argv[4]) != 0) return Fail("rename", argv[4]);
    }
    return 0;
}
