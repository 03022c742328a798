//===- TambDialect.cpp - Dataflow-control values -------------------------===//

#include "tamb/TambDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric::tamb;

#include "tamb/TambDialect.cpp.inc"

#define GET_TYPEDEF_CLASSES
#include "tamb/TambTypes.cpp.inc"

// Registers the dialect's generated types when a context loads it. No operations are added, so
// values of these types come from elsewhere.
void TambDialect::initialize() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "tamb/TambTypes.cpp.inc"
      >();
}
