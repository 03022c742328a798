# Makes the Debian package of the build tree BUILD with the CPack that comes
# with the CMake running this script, in the directory OUT (CPack's staging
# tree included, so the build tree is only read), and renames it to
# OUT/ostrel.deb. Prints the file name CPack gave the package and the
# version it was made with.
#   cmake -DBUILD=<build-dir> -DOUT=<dir> -P make-deb.cmake

if(NOT BUILD OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DBUILD=<build-dir> -DOUT=<dir> -P make-deb.cmake")
endif()

# The variables CPack will read, CPACK_PACKAGE_VERSION among them.
include("${BUILD}/CPackConfig.cmake")

execute_process(
  COMMAND "${CMAKE_CPACK_COMMAND}" -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${OUT}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${output}")
endif()

file(GLOB packages RELATIVE "${OUT}" "${OUT}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT}, found: ${packages}\n${output}")
endif()
file(RENAME "${OUT}/${packages}" "${OUT}/ostrel.deb")
message("package: ${packages}")
message("version: ${CPACK_PACKAGE_VERSION}")
