//===- InstanceGraphInterfaces.h - Instance graph ---------------*- C++ -*-===//
//
// The instance-graph interfaces `igraph::ModuleOpInterface` (a unit that
// can be instantiated) and `igraph::InstanceOpInterface` (an instance of one
// or more units), through which tools walk a design's hierarchy.
//
//===----------------------------------------------------------------------===//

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
