//===- Passes.h - Design checks, clean-up and lowering -----------*- C++
//-*-===//
//
// The passes of the ostrel library: `ostrel-check`, `ostrel-remove-unused`,
// `ostrel-route-paths`, `ostrel-print-hierarchy` and the lowering of
// behaviour into structure (`ostrel-inline-sblocks`,
// `ostrel-flatten-methods`, `ostrel-methods-to-units`).
// `registerOstrelPasses()` makes them known to a pass pipeline parser such
// as ostrel-opt's.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TRANSFORMS_PASSES_H
#define OSTREL_TRANSFORMS_PASSES_H

#include "ostrel/IR/OstrelOps.h"

#include "mlir/Pass/Pass.h"

#include <memory>

namespace vantric::ostrel {

#define GEN_PASS_DECL
#include "ostrel/Transforms/Passes.h.inc"

#define GEN_PASS_REGISTRATION
#include "ostrel/Transforms/Passes.h.inc"

/// Adds to `pm`, a pass manager on `builtin.module`, the lowering of
/// methods, calls and static blocks into units, instances and connections:
/// `ostrel-inline-sblocks`, `ostrel-flatten-methods` and
/// `ostrel-methods-to-units` with `erase-uncalled`. Afterwards the module
/// holds no method, call, static block or inline marker that the lowering
/// can give a hardware form.
void buildBehaviourLoweringPipeline(mlir::OpPassManager &pm);

} // namespace vantric::ostrel

#endif // OSTREL_TRANSFORMS_PASSES_H
