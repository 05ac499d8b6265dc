# Sets a variable for each numeric #define of a public header (pluconv.h
# unless HEADER names another) whose name starts with PREFIX: the versions
# and the result codes live only there. A change to the header configures
# the build again.
function(pluconv_read_header_numbers prefix)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER" "")
  set(header "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../include/pluconv.h")
  if(arg_HEADER)
    set(header "${arg_HEADER}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  file(STRINGS "${header}" lines REGEX "^#define ${prefix}[A-Z_]+ [0-9]+$")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^#define ([A-Z_]+) ([0-9]+)$" define "${line}")
    set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} PARENT_SCOPE)
  endforeach()
endfunction()
