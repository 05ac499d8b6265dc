# Runs one libFuzzer target for SECONDS from its seed CORPUS, keeping what it
# finds under WORK (new inputs, and the input of any failure), and prints
# how many inputs it ran:
#   cmake -DFUZZER=... -DCORPUS=... -DWORK=... -DSECONDS=30 [-DDICTIONARY=...] -P run_fuzzer.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
set(dictionary "")
if(DICTIONARY)
  set(dictionary "-dict=${DICTIONARY}")
endif()
get_filename_component(name "${FUZZER}" NAME)
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -print_final_stats=1 ${dictionary}
          -artifact_prefix=${WORK}/ "${WORK}/corpus" "${CORPUS}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(WRITE "${WORK}/log.txt" "${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${output}\n${name} failed (${result}); its input is in ${WORK}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" runs "${output}")
set(runs "${CMAKE_MATCH_1}")
string(REGEX MATCH "stat::new_units_added: *([0-9]+)" added "${output}")
message("${name}: ${runs} inputs in ${SECONDS} s, ${CMAKE_MATCH_1} new in the corpus")
