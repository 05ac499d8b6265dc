# Compiler settings shared by every target of the project.
add_library(pluconv_options INTERFACE)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(pluconv_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                   -Wno-sign-conversion)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 at -O3 takes std::string concatenation for overlapping copies.
    target_compile_options(pluconv_options INTERFACE -Wno-restrict)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The library joins its checks of an article with & on purpose, without branches.
    target_compile_options(pluconv_options INTERFACE -Wno-bitwise-instead-of-logical)
  endif()
  if(PLUCONV_WARNINGS_AS_ERRORS)
    target_compile_options(pluconv_options INTERFACE -Werror)
  endif()
  if(PLUCONV_SANITIZE)
    target_compile_options(pluconv_options INTERFACE -fsanitize=address,undefined
                                                     -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(pluconv_options INTERFACE -fsanitize=address,undefined)
  endif()
  if(PLUCONV_SANITIZE_THREADS)
    target_compile_options(pluconv_options INTERFACE -fsanitize=thread)
    target_link_options(pluconv_options INTERFACE -fsanitize=thread)
  endif()
endif()
