# Cross build for 32-bit Windows with the MinGW-w64 toolchain; the 64-bit
# build sets its own processor and triple first.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT PLUCONV_MINGW_TRIPLE)
  set(CMAKE_SYSTEM_PROCESSOR x86)
  set(PLUCONV_MINGW_TRIPLE i686-w64-mingw32)
endif()
# Empty: the default compilers, of the win32 thread model, which build what
# ships; the unit tests' toolchain sets -posix.
set(CMAKE_C_COMPILER ${PLUCONV_MINGW_TRIPLE}-gcc${PLUCONV_MINGW_COMPILER_SUFFIX})
set(CMAKE_CXX_COMPILER ${PLUCONV_MINGW_TRIPLE}-g++${PLUCONV_MINGW_COMPILER_SUFFIX})
set(CMAKE_RC_COMPILER ${PLUCONV_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PLUCONV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The machines that load the DLL have no MinGW runtime DLLs: the compiler's
# runtime (libgcc, libstdc++ and, with the posix thread model, winpthread)
# goes into each binary, which then imports Windows system DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)

# Release binaries ship without their symbol tables: they halve the DLL.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -s)
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT -s)
