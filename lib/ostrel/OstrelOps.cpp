//===- OstrelOps.cpp - ostrel operations ----------------------------------===//
//
// The operation frame, the interfaces, result naming and the operations of
// the design hierarchy, ports and variables, and methods and blocks, in that
// order.
//
//===----------------------------------------------------------------------===//

#include "ostrel/OstrelOps.h"

#include "support/ParsingUtils.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/PatternMatch.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::InnerRefAttr;
using brell::InnerRefNamespace;
using brell::InnerSymAttr;

//===----------------------------------------------------------------------===//
// Interfaces
//===----------------------------------------------------------------------===//

#include "ostrel/OstrelInterfaces.cpp.inc"

LogicalResult vantric::ostrel::verifyScopeOpInterface(Operation *op) {
  if (!isa<brell::InnerSymbolOpInterface>(op))
    return op->emitOpError("must implement 'InnerSymbolOpInterface'");
  return success();
}

Operation *vantric::ostrel::detail::lookupInnerSymInScope(Block *body,
                                                          StringRef name) {
  if (!body)
    return nullptr;
  for (Operation &op : *body) {
    auto symOp = dyn_cast<brell::InnerSymbolOpInterface>(&op);
    if (!symOp)
      continue;
    std::optional<StringRef> innerName = symOp.getInnerName();
    if (innerName && *innerName == name)
      return &op;
  }
  return nullptr;
}

//===----------------------------------------------------------------------===//
// Design hierarchy
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// ClassOp and ContainerOp

RegionKind ClassOp::getRegionKind(unsigned) { return RegionKind::Graph; }

StringAttr ClassOp::getModuleNameAttr() { return getNameAttr(); }

RegionKind ContainerOp::getRegionKind(unsigned) { return RegionKind::Graph; }

StringAttr ContainerOp::getModuleNameAttr() {
  InnerSymAttr sym = getInnerSymAttr();
  return sym ? sym.getSymName() : StringAttr();
}

void ContainerOp::build(OpBuilder &builder, OperationState &state,
                        InnerSymAttr innerSym, bool isTopLevel,
                        StringAttr name) {
  Properties &props = state.getOrAddProperties<Properties>();
  props.inner_sym = innerSym;
  if (isTopLevel)
    props.isTopLevel = builder.getUnitAttr();
  if (name)
    props.name = name;
  state.addRegion()->emplaceBlock();
}

//===----------------------------------------------------------------------===//
// Ports and variables
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Methods and blocks
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Generated operation definitions
//===----------------------------------------------------------------------===//

#define GET_OP_CLASSES
#include "ostrel/OstrelOps.cpp.inc"
