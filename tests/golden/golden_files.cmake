# The tool's conversions of the bundled example, byte for byte against the
# goldens beside this script (golden_test.cpp checks the library against the
# same files). After a deliberate format change, and never otherwise, write
# them and the checksum table anew from the tool as built:
#   cmake --build --preset test --target update_goldens
#
# articles_without_commands.type0.txt is an input, made once by
# to-scale-text --type 0 of the example without its D lines: the example's
# own type 0 reads back empty, since it starts with a command.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(golden_dir "${SOURCE_DIR}/tests/golden")
set(failures "")

# Runs the sub-command in ARGN on `input` (relative to the source tree) and
# compares its output with the golden `name`, or with UPDATE replaces it.
function(expect_golden name input)
  set(output "${WORK}/${name}")
  list(JOIN ARGN " " command)
  execute_process(COMMAND "${PLUCONV}" ${ARGN} "${SOURCE_DIR}/${input}" "${output}"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pluconv ${command} ${input}: exit ${status}\n${err}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${golden_dir}/${name}" "${output}"
                  RESULT_VARIABLE differ)
  if(NOT differ)
    return()
  elseif(UPDATE)
    file(COPY_FILE "${output}" "${golden_dir}/${name}")
    message(STATUS "${name} written anew")
  else()
    file(SIZE "${output}" size)
    string(APPEND failures "\n  pluconv ${command} ${input}: ${size} bytes unlike ${name}")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

# `pluconv check` of `input` (relative to the source tree, as its messages
# name it): what it shows on standard output, then its summary line on
# standard error, against the golden `name`.
function(expect_check_golden name input)
  set(output "${WORK}/${name}")
  execute_process(COMMAND "${PLUCONV}" check "${input}" WORKING_DIRECTORY "${SOURCE_DIR}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 3)
    message(FATAL_ERROR "pluconv check ${input}: exit ${status}, expected 3\n${err}")
  endif()
  file(WRITE "${output}" "${out}${err}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${golden_dir}/${name}" "${output}"
                  RESULT_VARIABLE differ)
  if(NOT differ)
    return()
  elseif(UPDATE)
    file(COPY_FILE "${output}" "${golden_dir}/${name}")
    message(STATUS "${name} written anew")
  else()
    string(APPEND failures "\n  pluconv check ${input}: unlike ${name}:\n${out}${err}")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

expect_golden(articles.plu examples/articles.txt to-binary)
expect_golden(articles.type0.txt examples/articles.txt to-scale-text --type 0)
expect_golden(articles.type1.txt examples/articles.txt to-scale-text --type 1)
expect_golden(articles.type0.read_back.txt tests/golden/articles.type0.txt from-scale-text)
expect_golden(articles_without_commands.type0.read_back.txt
              tests/golden/articles_without_commands.type0.txt from-scale-text)
# The example with a problem on each line that the README and the page show.
expect_check_golden(problems.check.txt examples/problems.txt)

if(failures)
  message(FATAL_ERROR "the tool's output differs from the goldens:${failures}")
endif()
