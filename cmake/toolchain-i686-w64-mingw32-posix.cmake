# The same cross build with the compilers of the posix thread model, which
# GoogleTest and std::thread need; winpthread is linked in statically.
set(PLUCONV_MINGW_COMPILER_SUFFIX -posix)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-i686-w64-mingw32.cmake)
