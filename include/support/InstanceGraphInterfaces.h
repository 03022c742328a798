//===- InstanceGraphInterfaces.h - Instance graph ---------------*- C++ -*-===//

#ifndef SUPPORT_INSTANCEGRAPHINTERFACES_H
#define SUPPORT_INSTANCEGRAPHINTERFACES_H

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/OpDefinition.h"

namespace vantric::igraph::detail {
/// Requires a non-empty list of referenced modules.
mlir::LogicalResult verifyInstanceOpInterface(mlir::Operation *op);
} // namespace vantric::igraph::detail

#include "support/InstanceGraphInterfaces.h.inc"

#endif // SUPPORT_INSTANCEGRAPHINTERFACES_H
