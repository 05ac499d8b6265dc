/*
 * Fails or records chosen system calls of the process it is preloaded into,
 * so that tests can see what the tool does when the system misbehaves in
 * ways no real file can be made to:
 *
 *   PLUCONV_SHIM=fail-fdatasync  fdatasync fails with EIO
 *   PLUCONV_SHIM=fail-close      closing a regular file open for writing
 *                                closes it and fails with EIO
 *   PLUCONV_SHIM=write-nothing   a write to a regular file writes nothing
 *                                and returns 0, however often it is asked
 *   PLUCONV_SHIM=fail-write      the writes to regular files after the first
 *                                PLUCONV_SHIM_WRITES fail with EIO
 *   PLUCONV_SHIM=fail-stat       stat, lstat and fstatat fail with EIO
 *   PLUCONV_SHIM=no-tmpfile      O_TMPFILE is refused, as by a file system
 *                                without it
 *   PLUCONV_SHIM=trace           each fdatasync, rename and directory sync
 *                                is appended as a line to PLUCONV_SHIM_TRACE
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static int Mode(const char* mode) {
    const char* chosen = getenv("PLUCONV_SHIM");
    return chosen != NULL && strcmp(chosen, mode) == 0;
}

static int Failed(int error) {
    errno = error;
    return -1;
}

static void Trace(const char* format, ...) {
    const char* path = getenv("PLUCONV_SHIM_TRACE");
    if (!Mode("trace") || path == NULL) return;
    const int error = errno;
    FILE* trace = fopen(path, "a");
    if (trace != NULL) {
        va_list arguments;
        va_start(arguments, format);
        vfprintf(trace, format, arguments);
        va_end(arguments);
        fputc('\n', trace);
        fclose(trace);
    }
    errno = error;
}

static int IsRegular(int fd) {
    struct stat s;
    return fstat(fd, &s) == 0 && S_ISREG(s.st_mode);
}

int fdatasync(int fd) {
    if (Mode("fail-fdatasync")) return Failed(EIO);
    Trace("fdatasync");
    return NEXT(fdatasync)(fd);
}

int fsync(int fd) {
    struct stat s;
    if (fstat(fd, &s) == 0 && S_ISDIR(s.st_mode))
        Trace("fsync-directory %llu", (unsigned long long)s.st_ino);
    return NEXT(fsync)(fd);
}

int close(int fd) {
    const int writing = fd > 2 && IsRegular(fd) && (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
    const int closed = NEXT(close)(fd);
    if (closed == 0 && writing && Mode("fail-close")) return Failed(EIO);
    return closed;
}

ssize_t write(int fd, const void* data, size_t size) {
    if (fd > 2 && Mode("write-nothing") && IsRegular(fd)) return 0;
    if (fd > 2 && Mode("fail-write") && IsRegular(fd)) {
        /* Writes come from the conversion's threads one at a time, in turn. */
        static long writes;
        const char* allowed = getenv("PLUCONV_SHIM_WRITES");
        if (__atomic_fetch_add(&writes, 1, __ATOMIC_SEQ_CST) >= atol(allowed ? allowed : "0")) {
            errno = EIO;
            return -1;
        }
    }
    return NEXT(write)(fd, data, size);
}

int rename(const char* from, const char* to) {
    Trace("rename %s", to);
    return NEXT(rename)(from, to);
}

int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
    Trace("rename %s", to);
    return NEXT(renameat)(fromDirectory, from, toDirectory, to);
}

int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to,
              unsigned flags) {
    Trace("rename %s", to);
    return NEXT(renameat2)(fromDirectory, from, toDirectory, to, flags);
}

#define STAT_CALL(name, ...)                   \
    if (Mode("fail-stat")) return Failed(EIO); \
    return NEXT(name)(__VA_ARGS__)

int stat(const char* path, struct stat* s) {
    STAT_CALL(stat, path, s);
}
int stat64(const char* path, struct stat64* s) {
    STAT_CALL(stat64, path, s);
}
int lstat(const char* path, struct stat* s) {
    STAT_CALL(lstat, path, s);
}
int lstat64(const char* path, struct stat64* s) {
    STAT_CALL(lstat64, path, s);
}
int fstatat(int directory, const char* path, struct stat* s, int flags) {
    STAT_CALL(fstatat, directory, path, s, flags);
}
int fstatat64(int directory, const char* path, struct stat64* s, int flags) {
    STAT_CALL(fstatat64, directory, path, s, flags);
}

static int TakesMode(int flags) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

#define OPEN_CALL(name, ...)                                                               \
    mode_t mode = 0;                                                                       \
    if (TakesMode(flags)) {                                                                \
        va_list arguments;                                                                 \
        va_start(arguments, flags);                                                        \
        mode = (mode_t)va_arg(arguments, int);                                             \
        va_end(arguments);                                                                 \
    }                                                                                      \
    if ((flags & O_TMPFILE) == O_TMPFILE && Mode("no-tmpfile")) return Failed(EOPNOTSUPP); \
    return NEXT(name)(__VA_ARGS__, mode)

int open(const char* path, int flags, ...) {
    OPEN_CALL(open, path, flags);
}
int open64(const char* path, int flags, ...) {
    OPEN_CALL(open64, path, flags);
}
int openat(int directory, const char* path, int flags, ...) {
    OPEN_CALL(openat, directory, path, flags);
}
int openat64(int directory, const char* path, int flags, ...) {
    OPEN_CALL(openat64, directory, path, flags);
}
