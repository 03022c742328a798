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

#define GET_OP_CLASSES
#include "quon/QuonOps.cpp.inc"

// Registers the dialect's generated types and operations, and supplies the hand-written parts of
// the register operation: a check that reset and initial value come as a pair, and the result name
// suggested to the printer.
void QuonDialect::initialize() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "quon/QuonTypes.cpp.inc"
      >();
  addOperations<
#define GET_OP_LIST
#include "quon/QuonOps.cpp.inc"
      >();
}

//===----------------------------------------------------------------------===//
// RegOp
//===----------------------------------------------------------------------===//

LogicalResult RegOp::verify() {
  // The custom form writes both or neither; the generic form can split them.
  if (static_cast<bool>(getRst()) != static_cast<bool>(getInit()))
    return emitOpError("expects a reset and an initial value together");
  return success();
}

void RegOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  // An absent or empty name suggests nothing, which leaves the result to the printer's default
  // numbering; a register named "count" prints as %count, with a suffix if that is taken.
  if (auto name = getNameAttr(); name && !name.getValue().empty())
    setNameFn(getQ(), name.getValue());
}
