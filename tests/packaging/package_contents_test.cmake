# Makes a package with cpack and checks that it holds exactly the expected
# files; of a Debian package also the control fields that dpkg reads.
#
#   cmake -DCPACK=CPACK -DGENERATOR=DEB|ZIP -DCPACK_CONFIG=FILE -DWORK=DIR
#         -DEXPECTED=PATH,... [-DDPKG_DEB=DPKG_DEB -DVERSION=X.Y.Z -DKIT_SOVERSION=N]
#         -P package_contents_test.cmake
#
# EXPECTED holds the paths inside the package, without a ZIP's top directory.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
string(REPLACE "," ";" EXPECTED "${EXPECTED}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}: ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CPACK} --config ${CPACK_CONFIG} -G ${GENERATOR} -B ${WORK})
string(TOLOWER ${GENERATOR} extension)
file(GLOB package "${WORK}/*.${extension}")
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} .${extension} files in ${WORK}: ${package}")
endif()
get_filename_component(package_name "${package}" NAME)
message("${package_name}:")

set(found "")
if(GENERATOR STREQUAL "DEB")
  run(${DPKG_DEB} --contents ${package})
  message("${out}")
  string(REGEX MATCHALL "[^\n]+" lines "${out}")
  foreach(line IN LISTS lines)
    # "-rw-r--r-- root/root 1234 2026-01-01 00:00 ./usr/lib/libpluconv.so -> libpluconv.so.1"
    if(line MATCHES "^[-l].* \\./([^ ]+)( -> [^ ]+)?$")  # files and symbolic links
      list(APPEND found "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  run(${DPKG_DEB} --field ${package} Package Version Maintainer Depends Description)
  message("${out}")
  foreach(field IN ITEMS "Package: pluconv" "Version: ${VERSION}" "Maintainer: [^<\n]+ <[^>\n]+>"
                         "Depends: .*libc6 " "Depends: .*libstdc\\+\\+6 " "Description: [^\n]+\n ")
    if(NOT out MATCHES "${field}")
      message(FATAL_ERROR "the control fields do not match [${field}]")
    endif()
  endforeach()
  # The shared libraries' sonames, as the package declares them to dpkg.
  run(${DPKG_DEB} --info ${package} shlibs)
  string(REGEX REPLACE "\\.[0-9]+\\.[0-9]+$" "" major "${VERSION}")
  foreach(soname IN ITEMS "libpluconv ${major}" "libpluconv-kit ${KIT_SOVERSION}")
    if(NOT out MATCHES "(^|\n)${soname} pluconv")
      message(FATAL_ERROR "shlibs gives [${out}], expected ${soname}")
    endif()
  endforeach()
else()
  run(${CMAKE_COMMAND} -E tar tf ${package})
  message("${out}")
  string(REGEX MATCHALL "[^\n]+" lines "${out}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[^/]+/(.*[^/])$")  # below the top directory, no directories
      list(APPEND found "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

set(missing "")
foreach(path IN LISTS EXPECTED)
  if(NOT path IN_LIST found)
    list(APPEND missing "${path}")
  endif()
endforeach()
set(extra "")
foreach(path IN LISTS found)
  if(NOT path IN_LIST EXPECTED)
    list(APPEND extra "${path}")
  endif()
endforeach()
if(missing OR extra)
  message(FATAL_ERROR "${package_name}: missing [${missing}], not expected [${extra}]")
endif()
