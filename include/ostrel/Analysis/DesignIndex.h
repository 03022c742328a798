//===- DesignIndex.h - Questions a host asks about a design -----*- C++ -*-===//
//
// An index of one design: its instance graph, which finds a unit or any
// operation by inner name and every instance of a unit, and the accesses of
// every port.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_ANALYSIS_DESIGNINDEX_H
#define OSTREL_ANALYSIS_DESIGNINDEX_H

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/IR/OstrelQueries.h"

namespace vantric::ostrel {

/// An index of one design, built in a walk over it; every query then costs
/// a hash lookup, not a scan. It is a snapshot: operations added, moved or
/// erased after it was built are not seen (and erased ones must not be
/// asked about), so rebuild it after changing the design.
///
/// References into other designs of the same module are resolved through
/// the module: the instances of a unit are the instances held in this
/// design that resolve to it, wherever it stands, as in `InstanceGraph`;
/// likewise a port reached from another design counts among its accesses
/// only in that design's index.
class DesignIndex {
public:
  explicit DesignIndex(DesignOp design);
  DesignIndex(const DesignIndex &) = delete;
  DesignIndex &operator=(const DesignIndex &) = delete;

  DesignOp getDesign() const { return graph.getDesign(); }
  /// The instance graph of the design.
  const InstanceGraph &getGraph() const { return graph; }

  /// The operation defining the inner symbol `name` anywhere in the design,
  /// or null (also for a name defined twice).
  mlir::Operation *lookup(mlir::StringAttr name) const {
    return graph.lookupSymbol(name);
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
  const brell::InnerRefNamespace &getNamespace() const {
    return graph.getNamespace();
  }

private:
  InstanceGraph graph;
  llvm::DenseMap<mlir::Operation *, llvm::SmallVector<GetPortOp, 2>>
      portAccesses;
  llvm::DenseMap<mlir::Operation *,
                 llvm::SmallVector<igraph::InstanceOpInterface, 2>>
      instances;
};

} // namespace vantric::ostrel

#endif // OSTREL_ANALYSIS_DESIGNINDEX_H
