//===- DecideComparisons.cpp - Comparisons a constant decides -------------===//

#include "DecideComparisons.h"

#include "mlir/IR/Matchers.h"
#include "mlir/Transforms/GreedyPatternRewriteDriver.h"

using namespace mlir;
using namespace vantric::ostrel::verilog;

/// The predicate that compares the operands the other way round.
static arith::CmpIPredicate getMirroredPredicate(arith::CmpIPredicate p) {
  using Predicate = arith::CmpIPredicate;
  switch (p) {
  case Predicate::slt:
    return Predicate::sgt;
  case Predicate::sle:
    return Predicate::sge;
  case Predicate::sgt:
    return Predicate::slt;
  case Predicate::sge:
    return Predicate::sle;
  case Predicate::ult:
    return Predicate::ugt;
  case Predicate::ule:
    return Predicate::uge;
  case Predicate::ugt:
    return Predicate::ult;
  case Predicate::uge:
    return Predicate::ule;
  case Predicate::eq:
  case Predicate::ne:
    return p;
  }
  return p;
}

/// The value of `value` when it is a constant or an `arith` computation of
/// constants (looked through to a small depth), evaluated by the operations'
/// own folders on a detached copy, so the IR is never touched.
static std::optional<APInt> getKnownConstant(Value value, unsigned depth = 8) {
  APInt constant;
  if (matchPattern(value, m_ConstantInt(&constant)))
    return constant;
  Operation *op = value.getDefiningOp();
  if (!depth || !op || !isa<arith::ArithDialect>(op->getDialect()) ||
      op->getNumResults() != 1 || op->getNumRegions())
    return std::nullopt;
  SmallVector<Attribute> operands;
  for (Value operand : op->getOperands()) {
    std::optional<APInt> known = getKnownConstant(operand, depth - 1);
    if (!known)
      return std::nullopt;
    operands.push_back(IntegerAttr::get(operand.getType(), *known));
  }
  Operation *copy = op->clone();
  SmallVector<OpFoldResult> results;
  std::optional<APInt> folded;
  if (succeeded(copy->fold(operands, results)) && results.size() == 1)
    if (auto attr = dyn_cast_if_present<IntegerAttr>(
            dyn_cast_if_present<Attribute>(results[0])))
      folded = attr.getValue();
  copy->destroy();
  return folded;
}

std::optional<bool>
vantric::ostrel::verilog::getDecidedComparison(arith::CmpIOp cmp) {
  using Predicate = arith::CmpIPredicate;
  APInt value;
  Predicate predicate = cmp.getPredicate();
  // With the constant on the left, the comparison is read mirrored:
  // `c < x` is `x > c`.
  if (std::optional<APInt> lhs = getKnownConstant(cmp.getLhs())) {
    value = *lhs;
    predicate = getMirroredPredicate(predicate);
  } else if (std::optional<APInt> rhs = getKnownConstant(cmp.getRhs())) {
    value = *rhs;
  } else {
    return std::nullopt;
  }
  switch (predicate) {
  case Predicate::ult:
    return value.isMinValue() ? std::optional(false) : std::nullopt;
  case Predicate::uge:
    return value.isMinValue() ? std::optional(true) : std::nullopt;
  case Predicate::ugt:
    return value.isMaxValue() ? std::optional(false) : std::nullopt;
  case Predicate::ule:
    return value.isMaxValue() ? std::optional(true) : std::nullopt;
  case Predicate::slt:
    return value.isMinSignedValue() ? std::optional(false) : std::nullopt;
  case Predicate::sge:
    return value.isMinSignedValue() ? std::optional(true) : std::nullopt;
  case Predicate::sgt:
    return value.isMaxSignedValue() ? std::optional(false) : std::nullopt;
  case Predicate::sle:
    return value.isMaxSignedValue() ? std::optional(true) : std::nullopt;
  case Predicate::eq:
  case Predicate::ne:
    return std::nullopt;
  }
  return std::nullopt;
}

/// The result of `cmp` when it is a one-bit comparison that a constant
/// decides; a comparison of vectors is left for the export to report.
static std::optional<bool> decideOneBit(arith::CmpIOp cmp) {
  if (!cmp.getType().isInteger(1))
    return std::nullopt;
  return getDecidedComparison(cmp);
}

DecidedComparisons::DecidedComparisons(Operation *root) {
  root->walk([&](arith::CmpIOp cmp) {
    if (std::optional<bool> decided = decideOneBit(cmp)) {
      comparisons.push_back(cmp);
      results[cmp] = *decided;
    }
  });
}

std::optional<bool> DecidedComparisons::lookup(Operation *cmp) const {
  auto it = results.find(cmp);
  if (it == results.end())
    return std::nullopt;
  return it->second;
}

namespace {
/// A comparison found decided becomes the constant of its result.
struct DecideComparison : OpRewritePattern<arith::CmpIOp> {
  DecideComparison(MLIRContext *context, const DecidedComparisons &decided)
      : OpRewritePattern(context), decided(decided) {}

  LogicalResult matchAndRewrite(arith::CmpIOp cmp,
                                PatternRewriter &rewriter) const override {
    std::optional<bool> result = decided.lookup(cmp);
    if (!result)
      return rewriter.notifyMatchFailure(cmp, "not decided by a constant");
    rewriter.replaceOpWithNewOp<arith::ConstantOp>(
        cmp, rewriter.getBoolAttr(*result));
    return success();
  }

  const DecidedComparisons &decided;
};
} // namespace

void vantric::ostrel::verilog::populateDecideComparisonsPatterns(
    RewritePatternSet &patterns, const DecidedComparisons &decided) {
  patterns.add<DecideComparison>(patterns.getContext(), decided);
}

bool vantric::ostrel::verilog::hasDecidedComparisons(Operation *root) {
  WalkResult found = root->walk([](arith::CmpIOp cmp) {
    return decideOneBit(cmp) ? WalkResult::interrupt() : WalkResult::advance();
  });
  return found.wasInterrupted();
}

void vantric::ostrel::verilog::decideComparisons(Operation *root) {
  DecidedComparisons decided(root);
  if (decided.getComparisons().empty())
    return;
  RewritePatternSet patterns(root->getContext());
  populateDecideComparisonsPatterns(patterns, decided);
  // Only the comparisons are rewritten: folding, or moving and merging
  // constants, would change the order the export names its nets in. Each
  // rewrite leaves nothing to rewrite, so the driver always converges.
  GreedyRewriteConfig config;
  config.setStrictness(GreedyRewriteStrictness::ExistingOps)
      .enableFolding(false)
      .enableConstantCSE(false)
      .setRegionSimplificationLevel(GreedySimplifyRegionLevel::Disabled);
  (void)applyOpPatternsGreedily(decided.getComparisons(),
                                FrozenRewritePatternSet(std::move(patterns)),
                                config);
}
