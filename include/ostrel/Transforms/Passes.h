//===- Passes.h - Design checks and clean-up passes -------------*- C++ -*-===//
//
// The passes of the ostrel library: `ostrel-check`, `ostrel-remove-unused`
// and `ostrel-print-hierarchy`. `registerOstrelPasses()` makes them known to
// a pass pipeline parser such as ostrel-opt's.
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

} // namespace vantric::ostrel

#endif // OSTREL_TRANSFORMS_PASSES_H
