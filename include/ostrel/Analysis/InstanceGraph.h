//===- InstanceGraph.h - Units and their instances --------------*- C++ -*-===//
//
// The instance graph of one design: a node per class and container (those
// nested in classes too) and an edge per `ostrel.instance` and
// `ostrel.container.instance` from the unit holding it to the unit it
// names. It is built in one walk over the design and can be requested as an
// analysis (`getAnalysis<InstanceGraph>()` in a pass on `ostrel.design`).
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_ANALYSIS_INSTANCEGRAPH_H
#define OSTREL_ANALYSIS_INSTANCEGRAPH_H

#include "ostrel/IR/OstrelOps.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/GraphTraits.h"

#include <deque>

namespace vantric::ostrel {

class InstanceGraphNode;

/// One instance: an edge from the unit holding it to the unit it names.
class InstanceRecord {
public:
  /// The `ostrel.instance` or `ostrel.container.instance`.
  mlir::Operation *getInstance() const { return instance; }
  /// The inner name of the instance.
  mlir::StringAttr getInstanceName() const;
  /// The reference the instance names its target by; may be null in
  /// unverified IR.
  brell::InnerRefAttr getTargetName() const;
  /// The unit holding the instance (the nearest enclosing one).
  InstanceGraphNode *getParent() const { return parent; }
  /// The instantiated unit; null when the target does not resolve to a unit
  /// of the right kind in this design.
  InstanceGraphNode *getTarget() const { return target; }
  /// The position of the instance among the design's instances, in text
  /// order.
  unsigned getIndex() const { return index; }

private:
  friend class InstanceGraph;
  mlir::Operation *instance = nullptr;
  InstanceGraphNode *parent = nullptr;
  InstanceGraphNode *target = nullptr;
  unsigned index = 0;
};

/// A class or container.
class InstanceGraphNode {
public:
  /// The `ostrel.class` or `ostrel.container`; null only for the graph's
  /// entry node, which the graph traits use to reach every unit.
  mlir::Operation *getUnit() const { return unit; }
  /// The unit's inner name; null when it has none.
  mlir::StringAttr getInnerName() const;
  /// Whether the unit is a container marked `top_level`.
  bool isTopLevel() const;
  /// The instances held in the unit (at any depth short of a nested unit),
  /// in text order.
  llvm::ArrayRef<InstanceRecord *> getInstances() const { return instances; }
  /// The resolved instances of this unit, in text order.
  llvm::ArrayRef<InstanceRecord *> getUses() const { return uses; }
  /// The units this unit instantiates, one entry per resolved instance.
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
class InstanceGraph {
public:
  /// Builds the graph of `design`, an `ostrel.design`; any other operation
  /// gives an empty graph.
  explicit InstanceGraph(mlir::Operation *design);
  InstanceGraph(const InstanceGraph &) = delete;
  InstanceGraph &operator=(const InstanceGraph &) = delete;

  /// The design the graph describes; null when it was built on something
  /// else.
  DesignOp getDesign() const { return design; }

  /// The units in text order.
  llvm::ArrayRef<InstanceGraphNode *> getNodes() const {
    return entry.children;
  }
  /// The instances in text order, resolved or not.
  llvm::ArrayRef<InstanceRecord *> getInstances() const { return records; }

  /// The unit of that inner name, or null.
  InstanceGraphNode *lookup(mlir::StringAttr innerName) const;
  /// The node of a class or container of the design, or null.
  InstanceGraphNode *lookup(mlir::Operation *unit) const;
  /// The unit an inner reference names, when it names a unit of this
  /// design; null otherwise.
  InstanceGraphNode *lookup(brell::InnerRefAttr ref) const;

  /// The instances of `node`, in text order.
  llvm::ArrayRef<InstanceRecord *>
  getInstancesOf(InstanceGraphNode *node) const {
    return node->getUses();
  }
  /// The units holding an instance of `node`, each once, in the order of
  /// their first such instance.
  llvm::SmallVector<InstanceGraphNode *>
  getInstantiators(InstanceGraphNode *node) const;
  /// The containers marked `top_level`, in text order.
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

  /// The node whose children are all units, for the graph traits.
  InstanceGraphNode *getEntryNode() const {
    return const_cast<InstanceGraphNode *>(&entry);
  }

private:
  DesignOp design;
  std::deque<InstanceGraphNode> nodeStorage;
  std::deque<InstanceRecord> recordStorage;
  llvm::SmallVector<InstanceRecord *> records;
  llvm::SmallVector<InstanceGraphNode *> topLevel;
  llvm::DenseMap<mlir::StringAttr, InstanceGraphNode *> byName;
  llvm::DenseMap<mlir::Operation *, InstanceGraphNode *> byOp;
  InstanceGraphNode entry;
};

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
