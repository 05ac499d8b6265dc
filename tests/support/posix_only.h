#pragma once

#include <gtest/gtest.h>

// Skips, on Windows, a test of what only POSIX systems have, saying what.
#ifdef _WIN32
#define PLUCONV_POSIX_ONLY(what) GTEST_SKIP() << "POSIX only: " << (what)
#else
#define PLUCONV_POSIX_ONLY(what) static_cast<void>(0)
#endif
