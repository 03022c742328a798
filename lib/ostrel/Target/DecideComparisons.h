//===- DecideComparisons.h - What constants and ranges decide ---*- C++ -*-===//
//
// The values of a module that its constants and the integer ranges of its
// values decide, whatever the inputs and registers hold: an `arith`
// computation of constants, an operation that its folder reduces (`x - x`,
// `x | 0`, `x ule x`), and a comparison that the ranges of its operands
// settle (`x <u 0`, a zero-extended `i4` compared with 16, ...), as the
// `arith` folders and MLIR's `int-range-optimizations` find them. Written as
// logic, linters report such a comparison or computed constant as constant.
// Private to the export, which writes a decided value as a literal and a
// reduced one as the value it reduces to.
//
// The decisions are found on the IR as given and never change it: the
// caller's IR, or the export's routed copy, stays as it is.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TARGET_DECIDECOMPARISONS_H
#define OSTREL_TARGET_DECIDECOMPARISONS_H

#include "mlir/IR/Operation.h"
#include "mlir/IR/Value.h"

#include "llvm/ADT/APInt.h"
#include "llvm/ADT/DenseMap.h"

#include <optional>

namespace vantric::ostrel::verilog {

/// The decided values of the `arith` operations under an operation.
class DecidedValues {
public:
  /// Decides the values of every `arith` operation under `root` whose
  /// operands and result are signless integers the export writes.
  explicit DecidedValues(mlir::Operation *root);
  /// Decides nothing.
  DecidedValues() = default;

  /// The value `value` is written as: itself, or the value an operation
  /// reduces to, followed to its end.
  mlir::Value resolve(mlir::Value value) const;
  /// The constant `value` holds, when an `arith.constant` defines it or it
  /// is decided; none otherwise. `value` must be resolved.
  std::optional<llvm::APInt> getConstant(mlir::Value value) const;

  /// The number of values decided or reduced.
  size_t size() const { return constants.size() + aliases.size(); }

private:
  /// Decided values that no `arith.constant` defines.
  llvm::DenseMap<mlir::Value, llvm::APInt> constants;
  /// Values that an operation reduces to another.
  llvm::DenseMap<mlir::Value, mlir::Value> aliases;
};

} // namespace vantric::ostrel::verilog

#endif // OSTREL_TARGET_DECIDECOMPARISONS_H
