# The packages that cpack makes from the install: a Debian package on Linux,
# a zip on Windows.
set(CPACK_PACKAGE_NAME pluconv)
set(CPACK_PACKAGE_VENDOR "The pluconv developers")
set(CPACK_PACKAGE_CONTACT "The pluconv developers <pluconv@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converts PLU source text for weighing scales")
set(CPACK_PACKAGE_DESCRIPTION [[
pluconv converts PLU (price look-up) source text into the binary PLU file
that a weighing scale loads, into fixed-width scale text, and scale text
back into source text. The package holds the shared library libpluconv with
its header, CMake package and pkg-config file; the kit libpluconv-kit, which
gives host programs every conversion, the check, the binary reader and the
comparison, with its header and the Python package pluconv over it; and the
tool pluconv with its manual and bash completion.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  # Hosts built against this version run with any later one of the same major.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  find_program(PLUCONV_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(PLUCONV_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11)")
  endif()
endif()
include(CPack)
