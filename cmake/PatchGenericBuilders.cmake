# Replaces the null diagnostic callback that generated generic builders pass
# to the property conversion (see include/ostrel/CMakeLists.txt).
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
