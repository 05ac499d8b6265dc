# Makes a zip with cpack and checks that it holds exactly the expected files.
#
#   cmake -DCPACK=CPACK -DGENERATOR=ZIP -DCPACK_CONFIG=FILE -DWORK=DIR
#         -DEXPECTED=PATH,... -P package_contents_test.cmake
#
# EXPECTED holds the paths inside the zip, without its top directory.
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
run(${CMAKE_COMMAND} -E tar tf ${package})
message("${out}")
string(REGEX MATCHALL "[^\n]+" lines "${out}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[^/]+/(.*[^/])$")  # below the top directory, no directories
    list(APPEND found "${CMAKE_MATCH_1}")
  endif()
endforeach()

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
