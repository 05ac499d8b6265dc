# The zip that cpack makes from the Windows install. The Debian packages are
# debhelper's (debian_packages.cmake).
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

set(CPACK_GENERATOR ZIP)
include(CPack)
