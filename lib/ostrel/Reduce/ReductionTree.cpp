//===- ReductionTree.cpp - The reduction-tree pass of ostrel-reduce -------===//
//
// MLIR's reduction-tree algorithm, with the options of MLIR's pass
// (`test`, `test-arg`, `traversal-mode`), as ostrel-reduce runs it. MLIR
// 22's own pass cannot serve:
// - its second phase first applies the reduction patterns to every
//   operation of a region at once, and when that loses the interesting
//   behaviour it frees the module and then copies it to split the region
//   (a crash): even with no pattern at all, the rewrite driver's erasing of
//   an unused `ostrel.port.read` that the test looks for is enough;
// - it visits each region once, top down, so a unit that the reduction of
//   another unit left unused stays;
// - it implements only traversal-mode=0.
//
// Here, each region (in pre-order) is reduced in two phases, as in MLIR:
// erasing operations, and rewriting them with the patterns of the
// dialects' `DialectReductionPatternInterface`. A candidate is a copy of
// the module with one contiguous range of the region's operations erased,
// or rewritten; it is kept when the test finds it interesting and it prints
// smaller. A phase first tries the whole region as one range, then two
// halves, four quarters and so on down to single operations. MLIR's pass
// instead tries the other ranges together with one half of the largest:
// the rewriting phase of a region then always rewrites all but one range,
// which, for a port written twice, always includes one of the writes.
// Rounds over all regions repeat until one keeps nothing.
//
// traversal-mode=0 (single path) tries every range of a level and keeps
// the smallest interesting candidate, then starts again from the whole
// region; traversal-mode=1 (backtrack) keeps the first interesting
// candidate and goes back one level (half as many ranges), the order of
// delta debugging.
//
// The errors of the candidates (the verifier's, which the tester runs
// before the test: a reference to what the candidate erased)
// are dropped; `show-rejected` prints them.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Reduce/Reductions.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/PatternMatch.h"
#include "mlir/Pass/Pass.h"
#include "mlir/Pass/PassRegistry.h"
#include "mlir/Reducer/Tester.h"
#include "mlir/Rewrite/FrozenRewritePatternSet.h"
#include "mlir/Transforms/GreedyPatternRewriteDriver.h"

#include <optional>

using namespace mlir;

namespace {
/// A range [first, second) of the operations of a region, by position.
using Range = std::pair<unsigned, unsigned>;

enum class Phase { Erase, Rewrite };

/// The non-empty regions of `root`, in pre-order: the order in which a
/// round reduces them, and how a copy of the module finds its region.
SmallVector<Region *> collectRegions(Operation *root) {
  SmallVector<Region *> regions;
  root->walk<WalkOrder::PreOrder>([&](Operation *op) {
    for (Region &region : op->getRegions())
      if (!region.empty())
        regions.push_back(&region);
  });
  return regions;
}

/// The operations of `region`'s first block, the ones a region's reduction
/// selects from. (A region of several blocks is reduced in its first.)
SmallVector<Operation *> getRegionOps(Region &region) {
  SmallVector<Operation *> ops;
  for (Operation &op : region.front())
    ops.push_back(&op);
  return ops;
}

class ReductionTreePass
    : public PassWrapper<ReductionTreePass, OperationPass<ModuleOp>> {
public:
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(ReductionTreePass)

  ReductionTreePass() = default;
  ReductionTreePass(const ReductionTreePass &other) : PassWrapper(other) {}

  StringRef getArgument() const override { return "reduction-tree"; }
  StringRef getDescription() const override {
    return "Reduce the input with the reduction-tree algorithm, erasing "
           "operations and applying the dialects' reduction patterns";
  }

  LogicalResult initialize(MLIRContext *context) override;
  void runOnOperation() override;

private:
  /// The printed size of `module` if the test finds it interesting.
  std::optional<size_t> test(ModuleOp module) const;
  /// A copy of `current` with `phase` applied to the operations of region
  /// `regionIndex` in `range`: erased, or rewritten by the patterns; null
  /// when the candidate is known to be invalid.
  OwningOpRef<ModuleOp> makeCandidate(unsigned regionIndex, Phase phase,
                                      Range range) const;
  /// Reduces region `regionIndex` of `current`; whether it kept a
  /// candidate.
  bool reduceRegion(unsigned regionIndex, Phase phase);

  Option<unsigned> traversalMode{
      *this, "traversal-mode",
      llvm::cl::desc("The traversal of the reduction tree: 0, single path "
                     "(the default), or 1, backtrack"),
      llvm::cl::init(0)};
  Option<std::string> testerName{
      *this, "test",
      llvm::cl::desc("The interestingness test: a program that exits "
                     "non-zero on an interesting file")};
  ListOption<std::string> testerArgs{
      *this, "test-arg",
      llvm::cl::desc("The arguments of the test, before the file")};
  Option<bool> showRejected{
      *this, "show-rejected",
      llvm::cl::desc("Print the diagnostics of the candidates that are "
                     "rejected before they are tested"),
      llvm::cl::init(false)};

  Tester tester;
  FrozenRewritePatternSet patterns;
  OwningOpRef<ModuleOp> current;
  size_t currentSize = 0;
};
} // namespace

LogicalResult ReductionTreePass::initialize(MLIRContext *context) {
  if (traversalMode > 1)
    return emitError(UnknownLoc::get(context))
           << "reduction-tree: traversal-mode=" << traversalMode.getValue()
           << " is not supported: 0 (single path) and 1 (backtrack) are";
  if (testerName.empty())
    return emitError(UnknownLoc::get(context))
           << "reduction-tree: no interestingness test: give it test=SCRIPT";
  tester.setTestScript(testerName);
  tester.setTestScriptArgs(testerArgs);
  RewritePatternSet set(context);
  vantric::ostrel::populateLoadedReductionPatterns(context, set, tester);
  patterns = std::move(set);
  return success();
}

std::optional<size_t> ReductionTreePass::test(ModuleOp module) const {
  auto [interesting, size] = tester.isInteresting(module);
  if (interesting != Tester::Interestingness::True)
    return std::nullopt;
  return size;
}

OwningOpRef<ModuleOp> ReductionTreePass::makeCandidate(unsigned regionIndex,
                                                       Phase phase,
                                                       Range range) const {
  OwningOpRef<ModuleOp> candidate = current.get().clone();
  Region &region = *collectRegions(*candidate)[regionIndex];
  SmallVector<Operation *> ops = getRegionOps(region);
  ArrayRef<Operation *> selected =
      ArrayRef(ops).slice(range.first, range.second - range.first);

  if (phase == Phase::Rewrite) {
    // One driver for all of them: a pattern may erase another selected
    // operation (a port its reads), which the driver then drops.
    GreedyRewriteConfig config;
    config.setStrictness(GreedyRewriteStrictness::ExistingOps);
    (void)applyOpPatternsGreedily(selected, patterns, config);
    return candidate;
  }

  // Erasing what a kept operation uses leaves it a null operand: no
  // candidate, without running the test.
  DenseSet<Operation *> erased(selected.begin(), selected.end());
  for (Operation *op : erased) {
    WalkResult used = op->walk([&](Operation *nested) {
      for (Value result : nested->getResults())
        for (Operation *user : result.getUsers())
          if (!erased.contains(region.findAncestorOpInRegion(*user)))
            return WalkResult::interrupt();
      return WalkResult::advance();
    });
    if (used.wasInterrupted())
      return nullptr;
  }
  for (Operation *op : selected)
    op->dropAllUses();
  for (Operation *op : selected)
    op->erase();
  return candidate;
}

bool ReductionTreePass::reduceRegion(unsigned regionIndex, Phase phase) {
  bool singlePath = traversalMode == 0;
  bool reduced = false;
  auto countOps = [&] {
    return static_cast<unsigned>(
        getRegionOps(*collectRegions(*current)[regionIndex]).size());
  };

  unsigned numOps = countOps();
  unsigned numChunks = 1;
  while (numOps != 0) {
    // `numChunks` ranges of about one size, each tried alone.
    OwningOpRef<ModuleOp> best;
    size_t bestSize = currentSize;
    for (unsigned i = 0; i != numChunks; ++i) {
      Range chunk{
          static_cast<unsigned>(uint64_t(numOps) * i / numChunks),
          static_cast<unsigned>(uint64_t(numOps) * (i + 1) / numChunks)};
      OwningOpRef<ModuleOp> candidate =
          makeCandidate(regionIndex, phase, chunk);
      if (!candidate)
        continue;
      std::optional<size_t> size = test(*candidate);
      if (!size || *size >= bestSize)
        continue;
      best = std::move(candidate);
      bestSize = *size;
      if (!singlePath)
        break;
    }
    if (best) {
      current = std::move(best);
      currentSize = bestSize;
      reduced = true;
      numOps = countOps();
      // A single path starts again from the whole region; backtracking
      // goes back one level of the tree.
      numChunks = singlePath ? 1 : std::max(1u, numChunks / 2);
      numChunks = std::min(numChunks, std::max(numOps, 1u));
      continue;
    }
    if (numChunks >= numOps)
      break;
    numChunks = std::min(numChunks * 2, numOps);
  }
  return reduced;
}

void ReductionTreePass::runOnOperation() {
  ModuleOp module = getOperation();
  MLIRContext *context = module.getContext();
  if (module->getParentOp()) {
    module.emitError("reduction-tree: the module must be the outermost one");
    return signalPassFailure();
  }

  current = module.clone();
  {
    std::optional<size_t> size = test(*current);
    if (!size) {
      module.emitError("reduction-tree: the input is not interesting: the "
                       "test exits 0 on it");
      return signalPassFailure();
    }
    currentSize = *size;
  }

  {
    // Candidates are verified, then tested, and most of the first phase's
    // are invalid: their errors are not the result's.
    ScopedDiagnosticHandler quiet(
        context, [&](Diagnostic &) { return success(!showRejected); });
    bool progress = true;
    while (progress) {
      progress = false;
      for (unsigned i = 0; i < collectRegions(*current).size(); ++i)
        for (Phase phase : {Phase::Erase, Phase::Rewrite})
          progress |= reduceRegion(i, phase);
    }
  }

  Block *body = module.getBody();
  body->clear();
  body->getOperations().splice(body->begin(),
                               current->getBody()->getOperations());
  current = nullptr;
}

std::unique_ptr<Pass> vantric::ostrel::createReductionTreePass() {
  return std::make_unique<ReductionTreePass>();
}

void vantric::ostrel::registerReductionTreePass() {
  PassRegistration<ReductionTreePass>();
}
