//===- RoutePaths.h - Port accesses through paths as ports ------*- C++ -*-===//
//
// The work of `ostrel-route-paths`, for callers that hold the module's
// netlist already (the Verilog export routes its copy of a module on the
// netlist it checked).
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TRANSFORMS_ROUTEPATHS_H
#define OSTREL_TRANSFORMS_ROUTEPATHS_H

#include "mlir/IR/BuiltinOps.h"

namespace vantric::ostrel {

class Netlist;

/// Routes every structural port access of `module` that needs routing, as
/// `ostrel-route-paths` does, reading `netlist`, which must describe
/// `module`. A path that cannot be followed is reported, and then nothing
/// changes. Afterwards the netlist's nets no longer describe the module,
/// but its units, instances, placements and roots still do: routing adds
/// ports and connections, never a unit or an instance.
mlir::LogicalResult routePaths(mlir::ModuleOp module, const Netlist &netlist);

} // namespace vantric::ostrel

#endif // OSTREL_TRANSFORMS_ROUTEPATHS_H
