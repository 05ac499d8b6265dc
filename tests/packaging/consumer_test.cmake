# Builds the C host in consumer/ against pluconv one way, runs it on the
# example and compares its binary file with the one that `pluconv to-binary`
# writes.
#
#   cmake -DMODE=find_package|pkg_config|add_subdirectory -DCONSUMER=DIR
#         -DWORK=DIR -DEXAMPLE=FILE -DTOOL=PLUCONV -DVERSION=X.Y.Z
#         -DC_COMPILER=CC -DGENERATOR=NAME [-DSTATIC=ON -DREADELF=READELF]
#         [-DPREFIX=DIR] [-DPKG_CONFIG=PROGRAM] [-DSOURCE_DIR=DIR -DCXX_COMPILER=CXX]
#         [-DLIBDIR=NAME] -P consumer_test.cmake
#
# STATIC links the static library and checks that the host needs no
# libpluconv.so at run time. LIBDIR is the library directory below PREFIX
# (lib by default).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}: ${status}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

set(build "${WORK}/build")
set(host "${build}/consumer")
set(environment "")
if(NOT LIBDIR)
  set(LIBDIR lib)
endif()
if(MODE STREQUAL "pkg_config")
  # Only the installed package's .pc file may answer.
  set(pkg_config ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${PREFIX}/${LIBDIR}/pkgconfig ${PKG_CONFIG})
  run(${pkg_config} --modversion pluconv)
  string(STRIP "${out}" found_version)
  if(NOT found_version STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config finds pluconv ${found_version}, expected ${VERSION}")
  endif()
  if(STATIC)
    # The linker takes the archive for -lpluconv only where it finds no .so.
    run(${pkg_config} --cflags pluconv)
    separate_arguments(flags UNIX_COMMAND "${out}")
    run(${pkg_config} --static --libs pluconv)
    separate_arguments(libs UNIX_COMMAND "${out}")
    list(APPEND flags -Wl,-Bstatic ${libs} -Wl,-Bdynamic)
  else()
    run(${pkg_config} --cflags --libs pluconv)
    separate_arguments(flags UNIX_COMMAND "${out}")
  endif()
  run(${pkg_config} --variable=libdir pluconv)
  string(STRIP "${out}" libdir)
  file(MAKE_DIRECTORY "${build}")
  run(${C_COMPILER} -std=c89 -pedantic-errors -Wall -Wextra -Werror ${CONSUMER}/consumer.c
      ${flags} -o ${host})
  set(environment ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir})
else()
  set(configure ${CMAKE_COMMAND} -S ${CONSUMER} -B ${build} -G ${GENERATOR}
      -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
  if(STATIC)
    list(APPEND configure -DPLUCONV_LINK_STATIC=ON)
  endif()
  if(MODE STREQUAL "find_package")
    run(${configure} -DCMAKE_PREFIX_PATH=${PREFIX} -DPLUCONV_VERSION_WANTED=${VERSION})
    file(STRINGS "${build}/CMakeCache.txt" found REGEX "^pluconv_DIR:")
    if(NOT found MATCHES "=${PREFIX}/")
      message(FATAL_ERROR "find_package found another pluconv: ${found}")
    endif()
  else()
    run(${configure} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DPLUCONV_SOURCE_DIR=${SOURCE_DIR})
    # pluconv inside another project builds the library alone.
    if(EXISTS "${build}/pluconv/tests" OR EXISTS "${build}/pluconv/cli")
      message(FATAL_ERROR "pluconv as a subproject builds its tests or its tool")
    endif()
  endif()
  run(${CMAKE_COMMAND} --build ${build})
endif()

if(STATIC)
  run(${READELF} --dynamic ${host})
  if(out MATCHES "libpluconv")
    message(FATAL_ERROR "the host links the static library but needs the shared one:\n${out}")
  endif()
  set(environment "")
endif()
run(${environment} ${host} ${EXAMPLE} ${WORK}/consumer.plu)
run(${TOOL} to-binary ${EXAMPLE} ${WORK}/tool.plu)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/consumer.plu ${WORK}/tool.plu
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the ${MODE} host's binary file differs from pluconv to-binary's")
endif()
message(STATUS "the ${MODE} host writes the same binary file as pluconv to-binary")
