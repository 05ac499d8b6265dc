# Runs lintian on every Debian package in DIR: it must fail on no error and no
# warning, and say nothing at all.
#
#   cmake -DLINTIAN=LINTIAN -DDIR=DIR -P lintian_test.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB packages "${DIR}/*.deb")
if(NOT packages)
  message(FATAL_ERROR "no .deb files in ${DIR}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --no-tag-display-limit ${packages}
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
message("lintian ${packages}:\n${out}")
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "lintian exits ${status} and reports the above")
endif()
