//===- QuonDialect.cpp - Sequential logic dialect -------------------------===//

#include "quon/QuonDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric::quon;

#include "quon/QuonDialect.cpp.inc"

#define GET_TYPEDEF_CLASSES
#include "quon/QuonTypes.cpp.inc"

void QuonDialect::initialize() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "quon/QuonTypes.cpp.inc"
      >();
}
