//===- InstanceGraphInterfaces.cpp - Instance graph -----------------------===//

#include "support/InstanceGraphInterfaces.h"

using namespace mlir;
using namespace vantric::igraph;

#include "support/InstanceGraphInterfaces.cpp.inc"

// Compiles in the generated instance-graph interfaces and holds a verifier that rejects an
// instance reporting no referenced modules. The operation must implement the interface, since the
// cast asserts it.
LogicalResult
vantric::igraph::detail::verifyInstanceOpInterface(Operation *op) {
  if (!cast<InstanceOpInterface>(op).hasReferencedModules())
    return op->emitOpError("expected a non-empty list of referenced modules");
  return success();
}
