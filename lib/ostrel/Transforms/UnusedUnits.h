//===- UnusedUnits.h - Units no top-level container uses --------*- C++ -*-===//

#ifndef OSTREL_TRANSFORMS_UNUSEDUNITS_H
#define OSTREL_TRANSFORMS_UNUSEDUNITS_H

#include "ostrel/Analysis/InstanceGraph.h"

namespace vantric::ostrel {
/// The classes and containers of the graph's design that no top-level
/// container uses, in text order. A unit is used when it is a top-level
/// container, or when an inner reference held anywhere inside a used unit or
/// in the design's body outside every unit (an instance target, an attribute
/// or a type, nested ones included) names it or something inside it. None
/// when the design has no top-level container, or when another design
/// shares its block: references from there cannot be seen by a pass on this
/// design.
llvm::SmallVector<InstanceGraphNode *>
findUnusedUnits(const InstanceGraph &graph);
} // namespace vantric::ostrel

#endif // OSTREL_TRANSFORMS_UNUSEDUNITS_H
