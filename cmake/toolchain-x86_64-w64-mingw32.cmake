# Cross build for 64-bit Windows, of the kit that 64-bit hosts load.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(PLUCONV_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-i686-w64-mingw32.cmake)
