//===- ApplyReductions.cpp - Apply reductions without a search ------------===//
//
// `ostrel-apply-reductions{ops=ostrel.port.read}` rewrites every operation
// of the named kinds with the reduction patterns, once, and keeps what they
// make: a way to see (and to test) what one reduction does, which
// `reduction-tree` otherwise applies only where the interestingness test
// allows it.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Reduce/Reductions.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/PatternMatch.h"
#include "mlir/Pass/Pass.h"
#include "mlir/Reducer/Tester.h"
#include "mlir/Rewrite/FrozenRewritePatternSet.h"
#include "mlir/Transforms/GreedyPatternRewriteDriver.h"
#include "llvm/Support/Program.h"

using namespace mlir;

namespace {
// The pass does not run the test itself: only patterns that hold the tester, such as
// ReduceRegister, do. `initialize` must fill `tester` and `patterns` before `runOnOperation`.
class ApplyReductionsPass
    : public PassWrapper<ApplyReductionsPass, OperationPass<ModuleOp>> {
public:
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(ApplyReductionsPass)

  ApplyReductionsPass() = default;
  // Options bind to their own pass through `*this`, so they are built afresh here; `clone()` then
  // copies their values.
  ApplyReductionsPass(const ApplyReductionsPass &other) : PassWrapper(other) {}

  StringRef getArgument() const override { return "ostrel-apply-reductions"; }
  StringRef getDescription() const override {
    return "Apply the dialects' reduction patterns once to the operations "
           "of the given kinds, without testing the result";
  }

  LogicalResult initialize(MLIRContext *context) override {
    if (testerName.empty()) {
      // The tester takes a non-zero exit as interesting, so with `false` ReduceRegister keeps its
      // first applicable reduction whose copy verifies: for an i8 register, the zero before the
      // input.
      llvm::ErrorOr<std::string> always = llvm::sys::findProgramByName("false");
      if (!always)
        return emitError(UnknownLoc::get(context))
               << "ostrel-apply-reductions: no `false` program for the "
                  "default test: give test=SCRIPT";
      defaultTest = *always;
    }
    tester.setTestScript(testerName.empty() ? StringRef(defaultTest)
                                            : StringRef(testerName));
    tester.setTestScriptArgs(testerArgs);
    RewritePatternSet set(context);
    // Only dialects already loaded in the context add patterns. ReduceRegister keeps a reference
    // to `tester`, so it must be the member, not a local.
    vantric::ostrel::populateLoadedReductionPatterns(context, set, tester);
    patterns = std::move(set);
    return success();
  }

  void runOnOperation() override {
    ModuleOp module = getOperation();
    SmallVector<Operation *> selected;
    // Collected before rewriting, since patterns erase operations the walk would still visit.
    // Names must match in full: `port.read` selects nothing.
    module->walk([&](Operation *op) {
      if (op != module &&
          (opNames.empty() ||
           llvm::is_contained(opNames, op->getName().getStringRef())))
        selected.push_back(op);
    });
    GreedyRewriteConfig config;
    // Operations the patterns create, such as a register without its reset, are not rewritten in
    // turn. The driver also erases selected operations that are trivially dead.
    config.setStrictness(GreedyRewriteStrictness::ExistingOps);
    (void)applyOpPatternsGreedily(selected, patterns, config);
  }

private:
  ListOption<std::string> opNames{
      *this, "ops",
      llvm::cl::desc("The operations to rewrite, by name (all when empty)")};
  Option<std::string> testerName{
      *this, "test",
      llvm::cl::desc("The interestingness test the patterns that choose ask "
                     "(default: false, every file interesting)")};
  ListOption<std::string> testerArgs{
      *this, "test-arg",
      llvm::cl::desc("The arguments of the test, before the file")};

  // `Tester` refers to the script path without owning it, so the string must live as long as the
  // pass.
  std::string defaultTest;
  Tester tester;
  FrozenRewritePatternSet patterns;
};
} // namespace

std::unique_ptr<Pass> vantric::ostrel::createApplyReductionsPass() {
  return std::make_unique<ApplyReductionsPass>();
}

void vantric::ostrel::registerApplyReductionsPass() {
  PassRegistration<ApplyReductionsPass>();
}
