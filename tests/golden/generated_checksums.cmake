# SHA-256 of generated source files and of the tool's four conversions of
# each, against the table in generated_checksums.txt. A row there holds the
# arguments of pluconv_make_source (all but FILE), the output, and its
# SHA-256; the outputs are the generated source itself, to-binary,
# to-scale-text-0, to-scale-text-1, and from-scale-text of the file's own
# type-0 scale text. After a deliberate format change, and never otherwise,
# write the table anew (the goldens beside it as well):
#   cmake --build --preset test --target update_goldens
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(table "${SOURCE_DIR}/tests/golden/generated_checksums.txt")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: exit ${status}\n${err}")
  endif()
endfunction()

# The generated file of `arguments` and its conversions, in `dir`, made once.
function(make_outputs arguments dir)
  if(EXISTS "${dir}")
    return()
  endif()
  file(MAKE_DIRECTORY "${dir}")
  separate_arguments(make_source_arguments UNIX_COMMAND "${arguments}")
  run("${MAKE_SOURCE}" ${make_source_arguments} "${dir}/source")
  run("${PLUCONV}" to-binary "${dir}/source" "${dir}/to-binary")
  run("${PLUCONV}" to-scale-text --type 0 "${dir}/source" "${dir}/to-scale-text-0")
  run("${PLUCONV}" to-scale-text --type 1 "${dir}/source" "${dir}/to-scale-text-1")
  run("${PLUCONV}" from-scale-text "${dir}/to-scale-text-0" "${dir}/from-scale-text")
endfunction()

file(STRINGS "${table}" rows)
set(updated "")
set(failures "")
foreach(row IN LISTS rows)
  if(row MATCHES "^#")
    string(APPEND updated "${row}\n")
    continue()
  endif()
  if(NOT row MATCHES "^(([^|]*[^ |]) +\\| +([a-z0-9-]+) +\\| )([0-9a-f]*)$")
    message(FATAL_ERROR "not a row of ${table}: ${row}")
  endif()
  set(columns "${CMAKE_MATCH_1}")
  set(arguments "${CMAKE_MATCH_2}")
  set(output "${CMAKE_MATCH_3}")
  set(expected "${CMAKE_MATCH_4}")
  string(MAKE_C_IDENTIFIER "${arguments}" name)
  make_outputs("${arguments}" "${WORK}/${name}")
  if(NOT EXISTS "${WORK}/${name}/${output}")
    message(FATAL_ERROR "no output ${output} in ${table}: ${row}")
  endif()
  file(SHA256 "${WORK}/${name}/${output}" actual)
  if(NOT actual STREQUAL expected)
    string(APPEND failures "\n  ${output} of pluconv_make_source ${arguments}: SHA-256 ${actual}"
                           ", the table has ${expected}")
  endif()
  string(APPEND updated "${columns}${actual}\n")
endforeach()

if(UPDATE)
  file(WRITE "${table}" "${updated}")
  message(STATUS "new rows of ${table}:${failures}")
elseif(failures)
  message(FATAL_ERROR "SHA-256 unlike the rows of ${table}:${failures}")
endif()
