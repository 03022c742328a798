//===- FlattenMethods.cpp - Control flow of methods into multiplexers -----===//

#include "ostrel/Transforms/Passes.h"

#include "BehaviourLowering.h"
#include "PassOptions.h"

namespace vantric::ostrel {
#define GEN_PASS_DEF_FLATTENMETHODS
#include "ostrel/Transforms/Passes.h.inc"
} // namespace vantric::ostrel

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {
struct FlattenMethodsPass
    : public OptionCheckedPass<
          FlattenMethodsPass,
          vantric::ostrel::impl::FlattenMethodsBase<FlattenMethodsPass>> {
  void runOnOperation() override {
    ModuleOp module = getOperation();
    // Only a method some placement reaches must have a hardware form.
    SetVector<MethodOp> reached =
        behaviour::CallSites(module).findReachedMethods();
    SmallVector<MethodOp> methods;
    // Pre-order reaches a design before its contents, so its `scf.if` operations are already
    // flattened when the walk descends to the methods and collects them.
    module->walk<WalkOrder::PreOrder>([&](Operation *op) {
      if (isa<DesignOp>(op))
        behaviour::flattenIfs(op);
      if (auto method = dyn_cast<MethodOp>(op))
        methods.push_back(method);
    });
    bool failedAny = false;
    for (MethodOp method : methods) {
      bool isReached = reached.contains(method);
      // `isReached` doubles as the report flag: a loop in a reached method is diagnosed and fails
      // the pass, while the same loop in an unreached one is passed over silently and that method
      // keeps its blocks.
      if (failed(behaviour::checkControlFlow(method, isReached))) {
        failedAny |= isReached;
        continue;
      }
      behaviour::flattenControlFlow(method);
    }
    // Failing only after the loop lets one run report every reached method that has no hardware
    // form.
    if (failedAny)
      signalPassFailure();
  }
};
} // namespace
