//===- InstanceGraph.h - Units and their instances --------------*- C++ -*-===//
//
// The design model the checks, the passes and the hosts share.
//
// `InstanceGraph` is the graph of one design: a node per unit (every
// operation with `igraph::ModuleOpInterface` and `ScopeOpInterface`, nested
// ones too), a node for the design's body outside every unit, and an edge
// per instance (`UnitInstanceOpInterface`) from the node holding it to the
// unit it resolves to. It owns the design's inner-symbol table: every
// lookup by inner name goes through it. It can be requested as an analysis
// of a pass on `ostrel.design`.
//
// `DesignGraphs` holds the graphs of every design under one operation (a
// module), each built once over one collection of inner-symbol tables, so
// that a reference from one design into another resolves to the same
// operation and node. The module passes request it as an analysis;
// `findUnusedUnits` judges on it.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_ANALYSIS_INSTANCEGRAPH_H
#define OSTREL_ANALYSIS_INSTANCEGRAPH_H

#include "ostrel/IR/OstrelOps.h"

#include "brell/InnerSymbolTable.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/GraphTraits.h"

#include <deque>
#include <memory>

namespace vantric::ostrel {

class InstanceGraphNode;

/// One instance: an edge from the node holding it to the unit it names.
class InstanceRecord {
public:
  /// The instance operation.
  UnitInstanceOpInterface getInstance() const { return instance; }
  /// The inner name of the instance.
  mlir::StringAttr getInstanceName() const;
  /// The reference the instance names its target by; may be null in
  /// unverified IR.
  brell::InnerRefAttr getTargetName() const;
  /// The node holding the instance: the nearest enclosing unit, or the
  /// design's body node for an instance outside every unit.
  InstanceGraphNode *getParent() const { return parent; }
  /// The instantiated unit; null when the target does not resolve to a unit
  /// of the kind the instance places, or is in another design (the
  /// instance's `getReferencedModule` with the graph's namespace finds it).
  InstanceGraphNode *getTarget() const { return target; }
  /// The position of the instance among the design's instances, in text
  /// order.
  unsigned getIndex() const { return index; }

private:
  friend class InstanceGraph;
  UnitInstanceOpInterface instance;
  InstanceGraphNode *parent = nullptr;
  InstanceGraphNode *target = nullptr;
  unsigned index = 0;
};

/// A unit, or the body of a design outside every unit.
class InstanceGraphNode {
public:
  /// The unit; the `ostrel.design` for a design's body node; null only for
  /// the graph's entry node, which the graph traits use to reach every unit.
  mlir::Operation *getUnit() const { return unit; }
  /// Whether this is the node of a design's body rather than of a unit.
  bool isDesignBody() const { return llvm::isa_and_nonnull<DesignOp>(unit); }
  /// The unit's inner name (its module name in this graph, for either kind
  /// of unit); null for a design's body and for a unit without one.
  mlir::StringAttr getInnerName() const;
  /// Whether the unit is marked as a top-level unit.
  bool isTopLevel() const;
  /// The instances held in the unit (at any depth short of a nested unit),
  /// in text order.
  llvm::ArrayRef<InstanceRecord *> getInstances() const { return instances; }
  /// The resolved instances of this unit in its design, in text order.
  llvm::ArrayRef<InstanceRecord *> getUses() const { return uses; }
  /// The units this node instantiates, one entry per resolved instance.
  llvm::ArrayRef<InstanceGraphNode *> getChildren() const { return children; }

  using child_iterator = InstanceGraphNode *const *;
  child_iterator child_begin() const { return children.begin(); }
  child_iterator child_end() const { return children.end(); }

private:
  friend class InstanceGraph;
  mlir::Operation *unit = nullptr;
  llvm::SmallVector<InstanceRecord *, 2> instances;
  llvm::SmallVector<InstanceRecord *, 2> uses;
  llvm::SmallVector<InstanceGraphNode *, 2> children;
};

/// The instance graph of one `ostrel.design`.
///
/// The instances of a unit, here and in `DesignIndex`, are the instances
/// held in the design the graph describes that resolve to that unit.
class InstanceGraph {
public:
  /// Builds the graph of `design`, an `ostrel.design`; any other operation
  /// gives an empty graph. The graph keeps its own inner-symbol tables.
  explicit InstanceGraph(mlir::Operation *design);
  /// Builds the graph of `design` with its table in `tables`, which must
  /// outlive the graph; targets in other designs resolve through the same
  /// collection.
  InstanceGraph(mlir::Operation *design,
                brell::InnerSymbolTableCollection &tables);
  /// Builds the graph of `design` with its table in `tables` and its
  /// references resolved in `ns`, the namespace of the operation holding
  /// the design; both must outlive the graph. Graphs of one namespace share
  /// it, so that finding another design costs one lookup.
  InstanceGraph(mlir::Operation *design,
                brell::InnerSymbolTableCollection &tables,
                const brell::InnerRefNamespace &ns);
  InstanceGraph(const InstanceGraph &) = delete;
  InstanceGraph &operator=(const InstanceGraph &) = delete;

  /// The design the graph describes; null when it was built on something
  /// else.
  DesignOp getDesign() const { return design; }

  /// The units in text order.
  llvm::ArrayRef<InstanceGraphNode *> getNodes() const {
    return entry.children;
  }
  /// The node of the design's body outside every unit; its instances are
  /// those standing there.
  InstanceGraphNode *getDesignNode() const {
    return const_cast<InstanceGraphNode *>(&body);
  }
  /// The instances in text order, resolved or not, those in the design's
  /// body included.
  llvm::ArrayRef<InstanceRecord *> getInstances() const { return records; }

  /// The operation defining the inner symbol `name` anywhere in the design,
  /// or null (also for a name defined twice).
  mlir::Operation *lookupSymbol(mlir::StringAttr name) const;
  /// The unit of that inner name, or null.
  InstanceGraphNode *lookup(mlir::StringAttr innerName) const;
  /// The node of a unit of the design, or null.
  InstanceGraphNode *lookup(mlir::Operation *unit) const;
  /// The unit an inner reference names, when it names a unit of this
  /// design; null otherwise.
  InstanceGraphNode *lookup(brell::InnerRefAttr ref) const;
  /// The record of an instance of the design, or null.
  InstanceRecord *lookupInstance(mlir::Operation *instance) const;
  /// The nearest node enclosing `op`: its unit, or the design's body node;
  /// null when `op` is outside the design.
  InstanceGraphNode *getEnclosingNode(mlir::Operation *op) const;

  /// The instances of `node`, in text order.
  llvm::ArrayRef<InstanceRecord *>
  getInstancesOf(InstanceGraphNode *node) const {
    return node->getUses();
  }
  /// The units holding an instance of `node`, each once, in the order of
  /// their first such instance.
  llvm::SmallVector<InstanceGraphNode *>
  getInstantiators(InstanceGraphNode *node) const;
  /// The units marked top-level, in text order.
  llvm::ArrayRef<InstanceGraphNode *> getTopLevelContainers() const {
    return topLevel;
  }
  /// Every unit after all the units it instantiates, except along a cycle.
  llvm::SmallVector<InstanceGraphNode *> getPostOrder() const;
  /// The strongly connected components, each one after the components it
  /// instantiates; a unit outside every cycle is a component of its own.
  llvm::SmallVector<llvm::SmallVector<InstanceGraphNode *>> getSCCs() const;
  /// The components that hold a cycle: more than one unit, or a unit that
  /// instantiates itself.
  llvm::SmallVector<llvm::SmallVector<InstanceGraphNode *>> getCycles() const;

  /// The namespace instance targets and paths are resolved in: the
  /// operation holding the design (the design itself when detached).
  const brell::InnerRefNamespace &getNamespace() const { return *ns; }
  /// The graph's nodes are these units.
  static bool isUnit(mlir::Operation *op);
  /// The inner-reference users of the design, in pre-order.
  llvm::ArrayRef<mlir::Operation *> getInnerRefUsers() const { return users; }

  /// The node whose children are all units, for the graph traits.
  InstanceGraphNode *getEntryNode() const {
    return const_cast<InstanceGraphNode *>(&entry);
  }

private:
  void build(brell::InnerSymbolTableCollection &tables);

  DesignOp design;
  std::unique_ptr<brell::InnerSymbolTableCollection> ownTables;
  const brell::InnerSymbolTable *table = nullptr;
  std::unique_ptr<brell::InnerRefNamespace> ownNamespace;
  const brell::InnerRefNamespace *ns = nullptr;
  llvm::SmallVector<mlir::Operation *> users;
  std::deque<InstanceGraphNode> nodeStorage;
  std::deque<InstanceRecord> recordStorage;
  llvm::SmallVector<InstanceRecord *> records;
  llvm::SmallVector<InstanceGraphNode *> topLevel;
  llvm::DenseMap<mlir::Operation *, InstanceGraphNode *> byOp;
  llvm::DenseMap<mlir::Operation *, InstanceRecord *> recordByOp;
  InstanceGraphNode entry;
  InstanceGraphNode body;
};

/// The instance graphs of every design under one operation, in text order,
/// each built once, over one collection of inner-symbol tables.
class DesignGraphs {
public:
  /// The graph of `root` when it is a design, else of every design nested
  /// in it.
  explicit DesignGraphs(mlir::Operation *root);
  DesignGraphs(const DesignGraphs &) = delete;
  DesignGraphs &operator=(const DesignGraphs &) = delete;

  llvm::ArrayRef<std::unique_ptr<InstanceGraph>> getGraphs() const {
    return graphs;
  }
  /// The graph of `design`, or null.
  const InstanceGraph *lookup(DesignOp design) const {
    return byDesign.lookup(design);
  }
  /// The graph holding the node of `unit`, or null.
  const InstanceGraph *getGraphOf(mlir::Operation *unit) const;
  /// The node of a unit in any of the designs, or null.
  InstanceGraphNode *lookup(mlir::Operation *unit) const;
  /// The operation the graphs were built under.
  mlir::Operation *getRoot() const { return root; }

private:
  mlir::Operation *root;
  brell::InnerSymbolTableCollection tables;
  /// One namespace per operation holding designs, shared by their graphs.
  llvm::SmallVector<std::unique_ptr<brell::InnerRefNamespace>> namespaces;
  llvm::SmallVector<std::unique_ptr<InstanceGraph>> graphs;
  llvm::DenseMap<mlir::Operation *, InstanceGraph *> byDesign;
};

/// The units of the designs that no top-level unit uses, in text order. A
/// unit is used when it is a top-level unit or encloses one, or when an
/// inner reference held anywhere inside a used unit, in a design's body
/// outside every unit or in the operation holding the designs outside every
/// design (a function beside them, say) names it or something inside it
/// (an instance target, an attribute or a type, nested ones included), in
/// whichever design. None when no design has a top-level unit.
llvm::SmallVector<InstanceGraphNode *>
findUnusedUnits(const DesignGraphs &designs);

} // namespace vantric::ostrel

namespace llvm {
template <> struct GraphTraits<vantric::ostrel::InstanceGraphNode *> {
  using NodeRef = vantric::ostrel::InstanceGraphNode *;
  using ChildIteratorType = vantric::ostrel::InstanceGraphNode::child_iterator;
  static NodeRef getEntryNode(NodeRef node) { return node; }
  static ChildIteratorType child_begin(NodeRef node) {
    return node->child_begin();
  }
  static ChildIteratorType child_end(NodeRef node) { return node->child_end(); }
};

template <>
struct GraphTraits<const vantric::ostrel::InstanceGraph *>
    : public GraphTraits<vantric::ostrel::InstanceGraphNode *> {
  static NodeRef getEntryNode(const vantric::ostrel::InstanceGraph *graph) {
    return graph->getEntryNode();
  }
};
} // namespace llvm

#endif // OSTREL_ANALYSIS_INSTANCEGRAPH_H
