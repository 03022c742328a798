# add_ostrel_library(<target> [EXPORT_NAME <name>] [DIALECT | C_API]
#                    <arguments of add_mlir_library>)
#
# Adds one library of the project in one call: built the way MLIR builds its
# own (add_mlir_dialect_library with DIALECT, add_mlir_public_c_api_library
# with C_API, add_mlir_library otherwise), kept out of MLIR's export set, and,
# with EXPORT_NAME, aliased as Ostrel::<name>, installed, and exported by the
# CMake package under that name (cmake/CMakeLists.txt writes the package from
# the list this keeps). Without EXPORT_NAME the library is internal to this
# tree: the test support, the tools' libraries.
function(add_ostrel_library target)
  cmake_parse_arguments(ARG "DIALECT;C_API" "EXPORT_NAME" "" ${ARGN})
  if(ARG_DIALECT)
    add_mlir_dialect_library(${target} DISABLE_INSTALL ${ARG_UNPARSED_ARGUMENTS})
  elseif(ARG_C_API)
    add_mlir_public_c_api_library(${target} DISABLE_INSTALL
      ${ARG_UNPARSED_ARGUMENTS})
  else()
    add_mlir_library(${target} DISABLE_INSTALL ${ARG_UNPARSED_ARGUMENTS})
  endif()
  if(NOT ARG_EXPORT_NAME)
    return()
  endif()

  set_target_properties(${target} PROPERTIES EXPORT_NAME ${ARG_EXPORT_NAME})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${OSTREL_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${OSTREL_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:include>)
  add_library(Ostrel::${ARG_EXPORT_NAME} ALIAS ${target})
  install(TARGETS ${target}
    EXPORT OstrelTargets
    COMPONENT ${target}
    ARCHIVE DESTINATION lib${LLVM_LIBDIR_SUFFIX}
    LIBRARY DESTINATION lib${LLVM_LIBDIR_SUFFIX})
  set_property(GLOBAL APPEND PROPERTY OSTREL_EXPORTED_LIBRARIES
    "${target}:${ARG_EXPORT_NAME}")
endfunction()
