//===- OstrelDialect.cpp - Dialect registration, enumerations, path steps -===//

#include "ostrel/OstrelDialect.h"
#include "ostrel/OstrelAttributes.h"
#include "ostrel/OstrelOps.h"
#include "ostrel/OstrelTypes.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric::ostrel;

#include "ostrel/OstrelDialect.cpp.inc"
#include "ostrel/OstrelEnums.cpp.inc"

#define GET_ATTRDEF_CLASSES
#include "ostrel/OstrelAttributes.cpp.inc"

// Registers the dialect's types, attributes and operations from the generated lists, and decides
// which path steps are well formed. Types are registered by a helper that stands with the type
// definitions, attributes by the one below, and operations directly. The step verifier reports the
// first broken rule through the caller's diagnostic.
void OstrelDialect::initialize() {
  registerTypes();
  registerAttributes();
  addOperations<
#define GET_OP_LIST
#include "ostrel/OstrelOps.cpp.inc"
      >();
}

void OstrelDialect::registerAttributes() {
  addAttributes<
#define GET_ATTRDEF_LIST
#include "ostrel/OstrelAttributes.cpp.inc"
      >();
}

//===----------------------------------------------------------------------===//
// PathStepAttr
//===----------------------------------------------------------------------===//

LogicalResult PathStepAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                                   PathDirection direction, Type type,
                                   FlatSymbolRefAttr child) {
  // A child step must say which instance to enter: (Child, @a) passes, (Child, null) fails.
  if (direction == PathDirection::Child && !child)
    return emitError() << "ostrel.step 'child' must specify an instance name";
  if (direction == PathDirection::Parent && child)
    return emitError()
           << "ostrel.step 'parent' may not specify an instance name";
  // The null-tolerant test turns a null type into this diagnostic instead of an assertion. An
  // opaque scope reference passes too.
  if (!isa_and_nonnull<ScopeRefType>(type))
    return emitError() << "ostrel.step type must be an !ostrel.scoperef type";
  return success();
}
