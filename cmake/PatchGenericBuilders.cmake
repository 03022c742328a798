# Works around one piece of the operation definitions that MLIR 22's
# `mlir-tblgen -gen-op-defs` generates: the generic builder of an operation
# with properties, `build(OpBuilder &, OperationState &, TypeRange,
# ValueRange, ArrayRef<NamedAttribute>)`, converts its attributes with
#
#   info->setOpPropertiesFromAttribute(odsState.name, properties,
#       odsState.attributes.getDictionary(odsState.getContext()), nullptr)
#
# and the generated `setPropertiesFromAttr` calls that callback as soon as an
# attribute has the wrong kind. Called through the null function_ref, the
# builder crashes instead of stopping with its "Property conversion failed."
# fatal error. This script gives each such call a callback that reports at
# the operation's location; nothing else in the generated file changes.
#
# Used by include/ostrel/IR/CMakeLists.txt, between the OstrelOps.raw.cpp.inc
# that mlir-tblgen writes and the OstrelOps.cpp.inc that OstrelOps.cpp
# includes. It stops the build when the call no longer appears in the
# generated code. To retire it, once the generated builders pass a callback
# (or the generated conversion allows a null one): generate OstrelOps.cpp.inc
# with `mlir_tablegen(OstrelOps.cpp.inc -gen-op-defs)` in the OstrelOpsIncGen
# target there, delete the custom command and this file, and check that the
# GoogleTest death tests of the generic builders (expectGenericBuilderIsFatal
# in unittests/TestSupport.h) still pass.
file(READ "${INPUT}" content)
set(pattern "odsState.attributes.getDictionary(odsState.getContext()), nullptr)")
set(replacement "odsState.attributes.getDictionary(odsState.getContext()), [&odsState] { return ::mlir::emitError(odsState.location); })")
string(FIND "${content}" "${pattern}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "generic builder call not found in ${INPUT}; the generated code changed")
endif()
string(REPLACE "${pattern}" "${replacement}" content "${content}")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
