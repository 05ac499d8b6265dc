# Builds the Debian packages with debhelper from the sources in SOURCE:
# WORK/pluconv-VERSION holds a copy of debian/ beside a link to each folder
# of SOURCE and a copy of each file at its top (debhelper takes only a source
# tree below the directory it runs in, and an install copies a link as a
# link), and the .deb files land in WORK.
#
#   cmake -DSOURCE=DIR -DWORK=DIR -DVERSION=X.Y.Z [-DJOBS=N] -P debian_packages.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
set(tree "${WORK}/pluconv-${VERSION}")
file(MAKE_DIRECTORY "${tree}")
file(COPY "${SOURCE}/packaging/debian" DESTINATION "${tree}")
file(GLOB entries RELATIVE "${SOURCE}" "${SOURCE}/*")
list(REMOVE_ITEM entries build debian)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE}/${entry}")
    file(CREATE_LINK "${SOURCE}/${entry}" "${tree}/${entry}" SYMBOLIC)
  else()
    file(COPY "${SOURCE}/${entry}" DESTINATION "${tree}")
  endif()
endforeach()

# The packages' version is the changelog's; it must be the header's.
file(STRINGS "${tree}/debian/changelog" top LIMIT_COUNT 1)
if(NOT top MATCHES "^pluconv \\(${VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog begins [${top}], not with version ${VERSION} of pluconv.h")
endif()

if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_PHYSICAL_CORES)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_OPTIONS=parallel=${JOBS}
          dpkg-buildpackage --build=binary --no-sign
  WORKING_DIRECTORY "${tree}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-buildpackage failed (${status}):\n${out}")
endif()
file(GLOB packages RELATIVE "${WORK}" "${WORK}/*.deb")
string(REPLACE ";" " " packages "${packages}")
message(STATUS "Debian packages in ${WORK}: ${packages}")
