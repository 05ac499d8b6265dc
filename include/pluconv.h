/* SPDX-License-Identifier: MIT */
/*
 * pluconv — converts PLU (price look-up) source text into the binary PLU
 * file that a weighing scale loads.
 *
 * The library exports one function. A host passes the path of a PLU source
 * text file and the path of the binary file to write; the call reads the
 * source, writes the binary file and returns PLUCONV_RESULT_COMPLETED or
 * PLUCONV_RESULT_FILE_FAILED (see below).
 *
 * Paths are NUL-terminated byte strings, passed to the operating system as
 * they stand. On Windows they are read in the ANSI code page, as the
 * system's ANSI functions read them: a name that the code page cannot hold
 * cannot be passed here (the pluconv tool takes its names in UTF-16). On
 * POSIX a symbolic link in a sticky directory that everyone may write is
 * followed only when the caller or the directory's owner owns it; another
 * user's fails the call. The binary file is written to
 * a temporary file beside it and moved into place only when complete, so a
 * failed call leaves an existing binary file as it was, and nothing of its
 * own behind. The call reads its source in bounded memory: a source line may
 * be at most PLUCONV_MAX_LINE_LENGTH bytes long, and a longer one fails it.
 *
 * On 32-bit Windows the function is standard-call and is exported under the
 * decorated name "_ZARQ_Txt2PLU@8"; elsewhere it is a plain C function named
 * "ZARQ_Txt2PLU". It is safe to call from several threads at once on
 * different files.
 */
#ifndef PLUCONV_H
#define PLUCONV_H

/* The build, the packages and the DLL's version resource take the version from here. */
#define PLUCONV_VERSION_MAJOR 1
#define PLUCONV_VERSION_MINOR 1
#define PLUCONV_VERSION_PATCH 0
/* "1.1.0", spelled from the three numbers. */
#define PLUCONV_VERSION_TEXT_(major, minor, patch) #major "." #minor "." #patch
#define PLUCONV_VERSION_TEXT(major, minor, patch) PLUCONV_VERSION_TEXT_(major, minor, patch)
#define PLUCONV_VERSION_STRING \
    PLUCONV_VERSION_TEXT(PLUCONV_VERSION_MAJOR, PLUCONV_VERSION_MINOR, PLUCONV_VERSION_PATCH)

/*
 * Result codes of the conversions; they are also the tool's exit statuses.
 * ZARQ_Txt2PLU returns only the first two.
 */
/* The conversion ran to its end; lines that are no PLU line are skipped. */
#define PLUCONV_RESULT_COMPLETED 0
/* A file failed: the source could not be opened or read (a line longer than
 * PLUCONV_MAX_LINE_LENGTH counts as unreadable), or the output could not be
 * created or written in full. */
#define PLUCONV_RESULT_FILE_FAILED 1
/* The scale type names no variant of the conversion. */
#define PLUCONV_RESULT_UNSUPPORTED_SCALE_TYPE 2

/* The longest source line read, in bytes, its line end (LF or CR LF) not
 * counted: 1 MiB. */
#define PLUCONV_MAX_LINE_LENGTH 1048576

#if defined(_WIN32) && !defined(_WIN64)
#define PLUCONV_CALL __stdcall
#else
#define PLUCONV_CALL
#endif

#if defined(_WIN32)
/* The DLL names its one export in a module-definition file. */
/* A host that links the static library defines PLUCONV_STATIC, as its CMake
 * target pluconv::pluconv_static does. */
#if defined(PLUCONV_BUILDING) || defined(PLUCONV_STATIC)
#define PLUCONV_API
#else
#define PLUCONV_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define PLUCONV_API __attribute__((visibility("default")))
#else
#define PLUCONV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

PLUCONV_API int PLUCONV_CALL ZARQ_Txt2PLU(const char* sourcePath, const char* binaryPath);

#ifdef __cplusplus
}
#endif

#endif /* PLUCONV_H */
