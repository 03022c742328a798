//===- OstrelQueries.h - Questions a host asks about a design ---*- C++ -*-===//
//
// What frontends and passes otherwise write walks for: the ports, wires,
// variables, instances and methods of a scope, and an index of a design
// that finds a unit by inner name, every access of a port and every
// instance of a unit.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_IR_OSTRELQUERIES_H
#define OSTREL_IR_OSTRELQUERIES_H

#include "ostrel/IR/OstrelOps.h"

#include "brell/InnerSymbolTable.h"

#include "llvm/ADT/DenseMap.h"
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
  return detail::getScopeChildren<igraph::InstanceOpInterface, InstanceOp,
                                  ContainerInstanceOp>(scope);
}

/// The methods and dataflow methods of `scope` (a container has none).
inline auto getMethods(ScopeOpInterface scope) {
  return detail::getScopeChildren<MethodLikeOpInterface, MethodOp,
                                  DataflowMethodOp>(scope);
}

//===----------------------------------------------------------------------===//
// DesignIndex
//===----------------------------------------------------------------------===//

/// An index of one design, built in a single walk over it; every query then
/// costs a hash lookup, not a scan. It is a snapshot: operations added,
/// moved or erased after it was built are not seen (and erased ones must
/// not be asked about), so rebuild it after changing the design.
///
/// References into other designs of the same module are resolved through
/// the module, so a port reached from another design counts among its
/// accesses only in that design's index.
class DesignIndex {
public:
  explicit DesignIndex(DesignOp design);
  // The namespace refers to the tables inside the index.
  DesignIndex(const DesignIndex &) = delete;
  DesignIndex &operator=(const DesignIndex &) = delete;

  DesignOp getDesign() const { return design; }

  /// The operation defining the inner symbol `name` anywhere in the design,
  /// or null (also for a name defined twice).
  mlir::Operation *lookup(mlir::StringAttr name) const {
    return table->lookup(name);
  }
  mlir::Operation *lookup(llvm::StringRef name) const;

  /// The class or container named `name`, or a null handle when the name is
  /// undefined or names something else.
  ScopeOpInterface lookupUnit(llvm::StringRef name) const {
    return llvm::dyn_cast_or_null<ScopeOpInterface>(lookup(name));
  }

  /// Every `ostrel.get_port` in the design that resolves to `port`, in walk
  /// order.
  llvm::ArrayRef<GetPortOp> getPortAccesses(PortOpInterface port) const {
    auto it = portAccesses.find(port.getOperation());
    return it == portAccesses.end() ? llvm::ArrayRef<GetPortOp>()
                                    : llvm::ArrayRef(it->second);
  }

  /// Every instance in the design that resolves to `unit`, in walk order.
  llvm::ArrayRef<igraph::InstanceOpInterface>
  getInstancesOf(ScopeOpInterface unit) const {
    auto it = instances.find(unit.getOperation());
    return it == instances.end() ? llvm::ArrayRef<igraph::InstanceOpInterface>()
                                 : llvm::ArrayRef(it->second);
  }

  /// The namespace the index resolves references in; valid while the index
  /// lives.
  const brell::InnerRefNamespace &getNamespace() const { return *ns; }

private:
  DesignOp design;
  brell::InnerSymbolTableCollection tables;
  const brell::InnerSymbolTable *table;
  std::unique_ptr<brell::InnerRefNamespace> ns;
  llvm::DenseMap<mlir::Operation *, llvm::SmallVector<GetPortOp, 2>>
      portAccesses;
  llvm::DenseMap<mlir::Operation *,
                 llvm::SmallVector<igraph::InstanceOpInterface, 2>>
      instances;
};

} // namespace vantric::ostrel

#endif // OSTREL_IR_OSTRELQUERIES_H
