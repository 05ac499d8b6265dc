# Sets a variable for each numeric #define of the public header whose name
# starts with PREFIX: the version and the result codes live only there. A
# change to the header configures the build again.
function(pluconv_read_header_numbers prefix)
  set(header "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../include/pluconv.h")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  file(STRINGS "${header}" lines REGEX "^#define ${prefix}[A-Z_]+ [0-9]+$")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^#define ([A-Z_]+) ([0-9]+)$" define "${line}")
    set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} PARENT_SCOPE)
  endforeach()
endfunction()
