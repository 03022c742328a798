//===- BehaviourLowering.h - Static blocks, branches, methods ---*- C++ -*-===//
//
// The pieces the three lowering passes share: static blocks replaced by
// their bodies, `scf.if` and a method's acyclic control flow turned into
// `arith.select`, and the calls of a module with the methods they name.
// A method is a combinational function, so a branch only selects values:
// every operation of every branch is evaluated, and the conditions under
// which control reaches each block pick the values that flow on.
//
//===----------------------------------------------------------------------===//

#ifndef LIB_OSTREL_TRANSFORMS_BEHAVIOURLOWERING_H
#define LIB_OSTREL_TRANSFORMS_BEHAVIOURLOWERING_H

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/IR/OstrelOps.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/SetVector.h"

namespace vantric::ostrel::behaviour {

/// Replaces every `ostrel.sblock` and `ostrel.sblock.isolated` under `root`
/// by its body and erases the inline markers there.
void inlineStaticBlocks(mlir::Operation *root);

/// Replaces every `scf.if` under `root`, outside dataflow methods, by the
/// operations of its branches and an `arith.select` per result.
void flattenIfs(mlir::Operation *root);

/// Whether the control flow of `method` has a hardware form: its blocks
/// reachable from the entry form an acyclic graph whose edges are `cf.br`,
/// `cf.cond_br` and `cf.switch`, and the others end in `ostrel.return`.
/// When `report`, a loop is reported at the method and another terminator
/// at itself.
mlir::LogicalResult checkControlFlow(MethodOp method, bool report);

/// Leaves `method`, whose control flow has a hardware form, with one block.
void flattenControlFlow(MethodOp method);

/// The operation a call is made from: the nearest enclosing method,
/// dataflow method, class, container or design; null outside a design.
mlir::Operation *getCaller(CallOp call);

/// The calls of the designs under a module, each with the method it names
/// (null when it names none), in text order.
class CallSites {
public:
  explicit CallSites(mlir::ModuleOp module);

  llvm::ArrayRef<CallOp> getCalls() const { return calls; }
  MethodOp getTarget(CallOp call) const { return targets.lookup(call); }

  /// The methods that calls from units name, at any depth in the unit's
  /// body, and the methods calls in them name, at any depth: those a
  /// placement in some unit reaches. In the order first met.
  llvm::SetVector<MethodOp> findReachedMethods() const;

private:
  llvm::SmallVector<CallOp> calls;
  llvm::DenseMap<CallOp, MethodOp> targets;
};

} // namespace vantric::ostrel::behaviour

#endif // LIB_OSTREL_TRANSFORMS_BEHAVIOURLOWERING_H
