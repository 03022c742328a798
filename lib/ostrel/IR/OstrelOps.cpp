//===- OstrelOps.cpp - ostrel operations ----------------------------------===//
//
// The frame of the operations: the shared constraints, the interfaces, the
// attribute dictionary of the hand-written printers and the generated
// operation definitions. Each family of operations has a file of its own:
// DesignOps.cpp (the design, classes and containers), InstanceOps.cpp
// (instances and paths), PortOps.cpp (ports, wires, their accesses and
// variables), MethodOps.cpp (methods, calls and returns), BlockOps.cpp
// (static blocks, inline markers and the pipeline header) and
// ResultNames.cpp (the names the printer gives results and arguments).
//
//===----------------------------------------------------------------------===//

#include "ostrel/IR/OstrelOps.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/OpImplementation.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

//===----------------------------------------------------------------------===//
// Shared constraints
//===----------------------------------------------------------------------===//

bool vantric::ostrel::isTokenType(Type type) {
  return type && type.getAbstractType().getName().ends_with(".token");
}

//===----------------------------------------------------------------------===//
// Interfaces
//===----------------------------------------------------------------------===//

#include "ostrel/IR/OstrelInterfaces.cpp.inc"

LogicalResult vantric::ostrel::verifyScopeOpInterface(Operation *op) {
  if (!isa<brell::InnerSymbolOpInterface>(op))
    return op->emitOpError("must implement 'InnerSymbolOpInterface'");
  return success();
}

Operation *vantric::ostrel::detail::lookupInnerSymInScope(Block *body,
                                                          StringRef name) {
  return brell::lookupInnerSymInBlock(body, name);
}

//===----------------------------------------------------------------------===//
// Attribute dictionaries
//===----------------------------------------------------------------------===//

void vantric::ostrel::detail::printAttrDict(OpAsmPrinter &printer,
                                            Operation *op,
                                            ArrayRef<NamedAttribute> shownProps,
                                            bool withKeyword) {
  // With properties, the raw dictionary holds the discardable attributes.
  ArrayRef<NamedAttribute> attrs = op->getRawDictionaryAttrs().getValue();
  SmallVector<NamedAttribute> merged;
  if (llvm::any_of(shownProps, [](NamedAttribute prop) {
        return static_cast<bool>(prop.getValue());
      })) {
    merged.assign(attrs.begin(), attrs.end());
    for (NamedAttribute prop : shownProps)
      if (prop.getValue())
        merged.insert(llvm::lower_bound(merged, prop), prop);
    attrs = merged;
  }
  if (withKeyword)
    printer.printOptionalAttrDictWithKeyword(attrs);
  else
    printer.printOptionalAttrDict(attrs);
}

//===----------------------------------------------------------------------===//
// Generated operation definitions
//===----------------------------------------------------------------------===//

#define GET_OP_CLASSES
#include "ostrel/IR/OstrelOps.cpp.inc"
