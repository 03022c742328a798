//===- OstrelQueries.h - Questions a host asks about a design ---*- C++ -*-===//
//
// What frontends and passes otherwise write walks for: the ports, wires,
// variables, instances and methods of a scope, and the steps of a path with
// what each resolves to. The index of a design (`DesignIndex`) is in
// `ostrel/Analysis/DesignIndex.h`.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_IR_OSTRELQUERIES_H
#define OSTREL_IR_OSTRELQUERIES_H

#include "ostrel/IR/OstrelOps.h"

#include "brell/InnerSymbolTable.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"

namespace vantric::ostrel {

//===----------------------------------------------------------------------===//
// The children of a scope, by kind
//===----------------------------------------------------------------------===//

namespace detail {
/// The direct children of `scope`'s body that are one of `OpTs`, in block
/// order, as `ResultT`; empty when the scope has no body.
template <typename ResultT, typename... OpTs>
auto getScopeChildren(ScopeOpInterface scope) {
  mlir::Block *body = scope ? scope.getBodyBlock() : nullptr;
  // Default-constructed iterators compare equal: a scope without a body
  // gives an empty range of the same type.
  auto ops =
      body ? llvm::make_range(body->begin(), body->end())
           : llvm::make_range(mlir::Block::iterator(), mlir::Block::iterator());
  return llvm::map_range(
      llvm::make_filter_range(
          ops, [](mlir::Operation &op) { return llvm::isa<OpTs...>(op); }),
      [](mlir::Operation &op) { return llvm::cast<ResultT>(op); });
}
} // namespace detail

/// The input and output ports declared directly in `scope`.
inline auto getPorts(ScopeOpInterface scope) {
  return detail::getScopeChildren<PortOpInterface, InputPortOp, OutputPortOp>(
      scope);
}

/// The input and output wires directly in `scope`.
inline auto getWires(ScopeOpInterface scope) {
  return detail::getScopeChildren<PortOpInterface, InputWireOp, OutputWireOp>(
      scope);
}

/// The variables directly in `scope`, the ones other scopes can reach.
inline auto getVariables(ScopeOpInterface scope) {
  return detail::getScopeChildren<VarOp, VarOp>(scope);
}

/// The class and container instances directly in `scope`.
inline auto getInstances(ScopeOpInterface scope) {
  return detail::getScopeChildren<igraph::InstanceOpInterface,
                                  UnitInstanceOpInterface>(scope);
}

/// The methods and dataflow methods of `scope` (a container has none).
inline auto getMethods(ScopeOpInterface scope) {
  return detail::getScopeChildren<MethodLikeOpInterface, MethodOp,
                                  DataflowMethodOp>(scope);
}

//===----------------------------------------------------------------------===//
// Path steps
//===----------------------------------------------------------------------===//

/// One step of an `ostrel.path`, with what it resolves to. The verifier, the
/// design checks and the language server all read paths through this.
struct ResolvedPathStep {
  /// The position of the step in the path.
  unsigned index = 0;
  PathStepAttr step;
  /// The step's type; null when it is no scope reference.
  ScopeRefType type;
  /// The reference the step's type names; null when it is opaque.
  brell::InnerRefAttr ref;
  /// The operation `ref` names; null when it names nothing.
  mlir::Operation *target = nullptr;
  /// The unit the path stands in before the step: the unit enclosing the
  /// path for the first step, the unit the step before named for the
  /// others; null when unknown (an opaque step, a path outside every unit).
  ScopeOpInterface from;

  /// The unit the step's type names; null when opaque or not a unit.
  ScopeOpInterface getTargetUnit() const {
    return llvm::dyn_cast_or_null<ScopeOpInterface>(target);
  }
  /// Whether the step goes into a named instance.
  bool isChild() const {
    return step.getDirection() == PathDirection::Child && step.getChild();
  }
  /// For a child step, the operation of the child's name directly in the
  /// body of `from`; null when there is none or `from` is unknown.
  mlir::Operation *lookupChild(const brell::InnerRefNamespace &ns) const;
};

/// Calls `callback` on every step of `path`, in order, resolved through
/// `ns`; stops at an element that is no step or at the first failure the
/// callback returns, and returns that.
mlir::LogicalResult walkPathSteps(
    PathOp path, const brell::InnerRefNamespace &ns,
    llvm::function_ref<mlir::LogicalResult(const ResolvedPathStep &)> callback);

/// The checks the verifier makes on the steps of `path`: at least one step,
/// every step a scope reference naming something that exists, the last one
/// naming a unit by reference.
mlir::LogicalResult verifyPathSteps(PathOp path,
                                    const brell::InnerRefNamespace &ns);

} // namespace vantric::ostrel

#endif // OSTREL_IR_OSTRELQUERIES_H
