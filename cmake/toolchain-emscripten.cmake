# WebAssembly build with emscripten, through the toolchain file that comes
# with it, found beside em++.
find_program(PLUCONV_EMXX em++ REQUIRED)
get_filename_component(pluconv_emxx_path "${PLUCONV_EMXX}" REALPATH)
get_filename_component(pluconv_emscripten_root "${pluconv_emxx_path}" DIRECTORY)
include("${pluconv_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# The JavaScript optimizer that runs at the link needs the system's node
# modules; the launcher sets them for every build, from any shell.
if(DEFINED ENV{NODE_PATH})
  set(pluconv_node_path "$ENV{NODE_PATH}")
else()
  set(pluconv_node_path /usr/share/nodejs)
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${pluconv_node_path})

# Without -fexceptions, exceptions are not caught; the library catches
# running out of memory. Its standard library lacks a few functions that
# the library uses: the header ahead of every source supplies them.
set(CMAKE_CXX_FLAGS_INIT
    "-fexceptions -include ${CMAKE_CURRENT_LIST_DIR}/../web/compat/standard_library_gaps.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT -fexceptions)
