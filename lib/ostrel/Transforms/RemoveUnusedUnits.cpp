//===- RemoveUnusedUnits.cpp - Erase units no top-level unit uses ---------===//

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/Transforms/Passes.h"

#include "PassOptions.h"

#include "llvm/ADT/DenseSet.h"

namespace vantric::ostrel {
#define GEN_PASS_DEF_REMOVEUNUSEDUNITS
#include "ostrel/Transforms/Passes.h.inc"
} // namespace vantric::ostrel

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {
struct RemoveUnusedUnitsPass
    : public OptionCheckedPass<
          RemoveUnusedUnitsPass,
          vantric::ostrel::impl::RemoveUnusedUnitsBase<RemoveUnusedUnitsPass>> {
  void runOnOperation() override {
    // Found before anything is erased, so that every unit is judged on the
    // same designs.
    SmallVector<Operation *> unused;
    for (InstanceGraphNode *node : findUnusedUnits(getAnalysis<DesignGraphs>()))
      unused.push_back(node->getUnit());
    if (unused.empty()) {
      markAllAnalysesPreserved();
      return;
    }
    // A unit nested in an unused unit, at any depth (a design of its own may
    // stand in a unit's body), goes with it.
    DenseSet<Operation *> unusedSet(unused.begin(), unused.end());
    auto isInUnusedUnit = [&](Operation *unit) {
      for (Operation *parent = unit->getParentOp(); parent;
           parent = parent->getParentOp())
        if (unusedSet.contains(parent))
          return true;
      return false;
    };
    SmallVector<Operation *> outermost;
    for (Operation *unit : unused)
      if (!isInUnusedUnit(unit))
        outermost.push_back(unit);
    for (Operation *unit : outermost)
      unit->erase();
  }
};
} // namespace
