//===- DecideComparisons.h - Comparisons a constant decides -----*- C++ -*-===//
//
// Rewrites an `arith.cmpi` whose result one constant operand decides,
// whatever the other is (`x <u 0`, `x <=u max`, ...), into that constant.
// Written as a comparison, such a test is reported as constant by Verilog
// linters. Private to the export, which applies it to its own copy of the
// module.
//
// The decisions are found first, on the IR as given, and the pattern
// rewrites the comparisons found: a comparison rewritten into a constant
// never changes whether another one is decided, whatever the order of the
// rewrites.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TARGET_DECIDECOMPARISONS_H
#define OSTREL_TARGET_DECIDECOMPARISONS_H

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/PatternMatch.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/SmallVector.h"

#include <optional>

namespace vantric::ostrel::verilog {

/// The result of `cmp` when one operand is a known constant at an end of its
/// range that decides it whatever the other operand is: `x <u 0`,
/// `x >=u 0`, `x >u max`, `x <=u max`, their signed forms and their mirror
/// images. A constant is an `arith.constant` or an `arith` computation of
/// constants, looked through to a small depth; when the left operand is one,
/// it alone decides.
std::optional<bool> getDecidedComparison(mlir::arith::CmpIOp cmp);

/// The one-bit comparisons under an operation that a constant decides, with
/// their results, in walk order.
class DecidedComparisons {
public:
  explicit DecidedComparisons(mlir::Operation *root);

  /// The decided comparisons.
  llvm::ArrayRef<mlir::Operation *> getComparisons() const {
    return comparisons;
  }
  /// The result of a decided comparison; none for any other operation.
  std::optional<bool> lookup(mlir::Operation *cmp) const;

private:
  llvm::SmallVector<mlir::Operation *> comparisons;
  llvm::DenseMap<mlir::Operation *, bool> results;
};

/// Adds the pattern that replaces each comparison of `decided` by an
/// `arith.constant` of its result, at its place and location; `decided`
/// must outlive the patterns.
void populateDecideComparisonsPatterns(mlir::RewritePatternSet &patterns,
                                       const DecidedComparisons &decided);

/// Whether some comparison under `root` is decided, so that the patterns
/// have something to rewrite.
bool hasDecidedComparisons(mlir::Operation *root);

/// Rewrites the decided comparisons under `root`, and nothing else: no
/// folding, no constant is moved or merged and no other operation is
/// erased, so that the rest of the module keeps its order.
void decideComparisons(mlir::Operation *root);

} // namespace vantric::ostrel::verilog

#endif // OSTREL_TARGET_DECIDECOMPARISONS_H
