//===- InstanceGraph.cpp - Units, their instances and their uses ----------===//
//
// The graph is written against the interfaces: a unit is an operation with
// `igraph::ModuleOpInterface` and `ScopeOpInterface`, an instance one with
// `UnitInstanceOpInterface`, which also decides which kind of unit it
// places. Only `isTopLevel` knows an operation by name.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Analysis/InstanceGraph.h"

#include "mlir/IR/AttrTypeSubElements.h"

#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/PostOrderIterator.h"
#include "llvm/ADT/SCCIterator.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

bool InstanceGraph::isUnit(Operation *op) {
  return isa<igraph::ModuleOpInterface>(op) && isa<ScopeOpInterface>(op);
}

static bool isUnit(Operation *op) { return InstanceGraph::isUnit(op); }

//===----------------------------------------------------------------------===//
// InstanceRecord and InstanceGraphNode
//===----------------------------------------------------------------------===//

StringAttr InstanceRecord::getInstanceName() const {
  return getInstance().getInstanceNameAttr();
}

brell::InnerRefAttr InstanceRecord::getTargetName() const {
  return getInstance().getTargetNameAttr();
}

StringAttr InstanceGraphNode::getInnerName() const {
  auto scope = dyn_cast_or_null<ScopeOpInterface>(unit);
  return scope ? scope.getScopeName() : StringAttr();
}

bool InstanceGraphNode::isTopLevel() const {
  auto container = dyn_cast_or_null<ContainerOp>(unit);
  return container && container.getIsTopLevel();
}

//===----------------------------------------------------------------------===//
// InstanceGraph
//===----------------------------------------------------------------------===//

InstanceGraph::InstanceGraph(Operation *op) : design(dyn_cast<DesignOp>(op)) {
  if (!design)
    return;
  ownTables = std::make_unique<brell::InnerSymbolTableCollection>();
  build(*ownTables);
}

InstanceGraph::InstanceGraph(Operation *op,
                             brell::InnerSymbolTableCollection &tables)
    : design(dyn_cast<DesignOp>(op)) {
  if (design)
    build(tables);
}

InstanceGraph::InstanceGraph(Operation *op,
                             brell::InnerSymbolTableCollection &tables,
                             const brell::InnerRefNamespace &sharedNamespace)
    : design(dyn_cast<DesignOp>(op)), ns(&sharedNamespace) {
  if (design)
    build(tables);
}

void InstanceGraph::build(brell::InnerSymbolTableCollection &tables) {
  body.unit = design;
  // The design's table, unless a graph built before this one already needed
  // it to resolve a reference into this design.
  table = &tables.getInnerSymbolTable(design);
  // A detached design is its own namespace: it then resolves references
  // into itself only.
  if (!ns) {
    Operation *namespaceOp = design->getParentOp();
    ownNamespace = std::make_unique<brell::InnerRefNamespace>(
        namespaceOp ? namespaceOp : design.getOperation(), tables, design);
    ns = ownNamespace.get();
  }

  // One walk finds the units, the instances and the inner-reference users;
  // targets are resolved after it, since an instance may name a unit defined
  // further down.
  design->walk<WalkOrder::PreOrder>([&](Operation *nested) {
    if (nested == design)
      return WalkResult::advance();
    // A design in a module of its own inside this one (in a unit's body,
    // say) is a graph of its own: its names live in another namespace.
    if (isa<DesignOp>(nested))
      return WalkResult::skip();
    if (isa<brell::InnerRefUserOpInterface>(nested))
      users.push_back(nested);
    if (isUnit(nested)) {
      InstanceGraphNode &node = nodeStorage.emplace_back();
      node.unit = nested;
      entry.children.push_back(&node);
      byOp[nested] = &node;
      if (node.isTopLevel())
        topLevel.push_back(&node);
      return WalkResult::advance();
    }
    auto instance = dyn_cast<UnitInstanceOpInterface>(nested);
    if (!instance)
      return WalkResult::advance();
    InstanceRecord &record = recordStorage.emplace_back();
    record.instance = instance;
    record.parent = getEnclosingNode(nested);
    record.index = records.size();
    records.push_back(&record);
    recordByOp[nested] = &record;
    record.parent->instances.push_back(&record);
    return WalkResult::advance();
  });
  for (InstanceRecord *record : records) {
    // The instance resolves its own target, and only to a unit of the kind
    // it places; one of another design is no edge of this graph.
    InstanceGraphNode *target =
        lookup(record->instance.getReferencedModule(*ns));
    if (!target)
      continue;
    record->target = target;
    target->uses.push_back(record);
    record->parent->children.push_back(target);
  }
}

Operation *InstanceGraph::lookupSymbol(StringAttr name) const {
  return table && name ? table->lookup(name) : nullptr;
}

InstanceGraphNode *InstanceGraph::lookup(StringAttr innerName) const {
  return lookup(lookupSymbol(innerName));
}

InstanceGraphNode *InstanceGraph::lookup(Operation *unit) const {
  return unit ? byOp.lookup(unit) : nullptr;
}

InstanceGraphNode *InstanceGraph::lookup(brell::InnerRefAttr ref) const {
  DesignOp op = design;
  if (!ref || !op || ref.getModuleRef() != op.getSymNameAttr())
    return nullptr;
  return lookup(ref.getName());
}

InstanceRecord *InstanceGraph::lookupInstance(Operation *instance) const {
  return instance ? recordByOp.lookup(instance) : nullptr;
}

InstanceGraphNode *InstanceGraph::getEnclosingNode(Operation *op) const {
  Operation *designOp = design;
  for (Operation *up = op->getParentOp(); up; up = up->getParentOp()) {
    if (up == designOp)
      return getDesignNode();
    if (InstanceGraphNode *node = byOp.lookup(up))
      return node;
  }
  return nullptr;
}

SmallVector<InstanceGraphNode *>
InstanceGraph::getInstantiators(InstanceGraphNode *node) const {
  SmallVector<InstanceGraphNode *> result;
  llvm::SmallDenseSet<InstanceGraphNode *> seen;
  for (InstanceRecord *use : node->getUses())
    if (seen.insert(use->getParent()).second)
      result.push_back(use->getParent());
  return result;
}

// LLVM's post-order and SCC iterators keep their own stacks, so a deep
// chain of instances does not deepen the C++ stack.

SmallVector<InstanceGraphNode *> InstanceGraph::getPostOrder() const {
  SmallVector<InstanceGraphNode *> order;
  order.reserve(getNodes().size());
  for (InstanceGraphNode *node : llvm::post_order(this))
    if (node != &entry)
      order.push_back(node);
  return order;
}

SmallVector<SmallVector<InstanceGraphNode *>> InstanceGraph::getSCCs() const {
  SmallVector<SmallVector<InstanceGraphNode *>> sccs;
  for (auto it = llvm::scc_begin(this); !it.isAtEnd(); ++it) {
    if ((*it).front() == &entry)
      continue;
    sccs.emplace_back((*it).begin(), (*it).end());
  }
  return sccs;
}

SmallVector<SmallVector<InstanceGraphNode *>> InstanceGraph::getCycles() const {
  SmallVector<SmallVector<InstanceGraphNode *>> cycles = getSCCs();
  llvm::erase_if(cycles, [](const SmallVector<InstanceGraphNode *> &scc) {
    return scc.size() == 1 &&
           !llvm::is_contained(scc.front()->getChildren(), scc.front());
  });
  return cycles;
}

//===----------------------------------------------------------------------===//
// DesignGraphs
//===----------------------------------------------------------------------===//

DesignGraphs::DesignGraphs(Operation *root) : root(root) {
  SmallVector<DesignOp> designs;
  if (auto design = dyn_cast<DesignOp>(root))
    designs.push_back(design);
  else
    // Designs nested in designs (each in a module of its own) get graphs of
    // their own too.
    root->walk<WalkOrder::PreOrder>(
        [&](DesignOp design) { designs.push_back(design); });
  // Every table first, then one namespace per operation holding designs:
  // a namespace that knows all its tables finds a design by one lookup,
  // where one per graph would each index every design of the module.
  for (DesignOp design : designs)
    (void)tables.getInnerSymbolTable(design);
  DenseMap<Operation *, const brell::InnerRefNamespace *> byHolder;
  for (DesignOp design : designs) {
    Operation *holder = design->getParentOp();
    if (!holder)
      holder = design;
    const brell::InnerRefNamespace *&ns = byHolder[holder];
    if (!ns) {
      namespaces.push_back(std::make_unique<brell::InnerRefNamespace>(
          holder, tables, brell::InnerRefNamespace::allTablesBuilt));
      ns = namespaces.back().get();
    }
    graphs.push_back(std::make_unique<InstanceGraph>(design, tables, *ns));
    byDesign[design] = graphs.back().get();
  }
}

const InstanceGraph *DesignGraphs::getGraphOf(Operation *unit) const {
  auto design = unit ? unit->getParentOfType<DesignOp>() : DesignOp();
  return design ? lookup(design) : nullptr;
}

InstanceGraphNode *DesignGraphs::lookup(Operation *unit) const {
  const InstanceGraph *graph = getGraphOf(unit);
  return graph ? graph->lookup(unit) : nullptr;
}

//===----------------------------------------------------------------------===//
// Unused units
//===----------------------------------------------------------------------===//

SmallVector<InstanceGraphNode *>
vantric::ostrel::findUnusedUnits(const DesignGraphs &designs) {
  SmallVector<InstanceGraphNode *> unused;
  if (llvm::all_of(designs.getGraphs(), [](const auto &graph) {
        return graph->getTopLevelContainers().empty();
      }))
    return unused;

  DenseSet<InstanceGraphNode *> used;
  // Units whose own operations are still to be scanned, with their graph;
  // each is scanned once, without the units nested in it, which are queued
  // on their own.
  SmallVector<std::pair<InstanceGraphNode *, const InstanceGraph *>> toScan;
  DenseSet<InstanceGraphNode *> queued;
  auto queueScan = [&](InstanceGraphNode *node, const InstanceGraph *graph) {
    if (queued.insert(node).second)
      toScan.push_back({node, graph});
  };
  auto markUsed = [&](InstanceGraphNode *node, const InstanceGraph *graph) {
    if (!used.insert(node).second)
      return;
    queueScan(node, graph);
    // References held in a nested unit are held inside this one.
    node->getUnit()->walk([&](Operation *nested) {
      if (nested != node->getUnit())
        if (InstanceGraphNode *inner = graph->lookup(nested))
          queueScan(inner, graph);
    });
  };
  // `op` and every unit enclosing it are used, up to its design.
  auto markWithEnclosing = [&](Operation *op, const InstanceGraph *graph) {
    for (; op && op != graph->getDesign(); op = op->getParentOp())
      if (InstanceGraphNode *node = graph->lookup(op))
        markUsed(node, graph);
  };
  // The units around what `ref` names are used: the one it names and every
  // unit enclosing the named operation, in whichever design that is.
  const InstanceGraph *scanned = nullptr;
  auto markReferenced = [&](brell::InnerRefAttr ref) {
    Operation *defined = scanned->getNamespace().lookupOp(ref);
    if (const InstanceGraph *graph = designs.getGraphOf(defined))
      markWithEnclosing(defined, graph);
  };

  // One walker per namespace (the operation holding the designs): an
  // attribute or type it walked already names nothing new there, so its
  // cache spares walking it again. A reference names the same operation
  // from every design of one namespace, but another namespace may hold a
  // design of the same name.
  DenseMap<Operation *, std::unique_ptr<AttrTypeWalker>> walkers;
  auto getWalker = [&](const InstanceGraph *graph) -> AttrTypeWalker & {
    std::unique_ptr<AttrTypeWalker> &walker =
        walkers[graph->getDesign()->getParentOp()];
    if (!walker) {
      walker = std::make_unique<AttrTypeWalker>();
      walker->addWalk([&](brell::InnerRefAttr ref) { markReferenced(ref); });
    }
    return *walker;
  };

  // The operations of `root` outside the units, designs and namespaces
  // nested in it (each is scanned on its own).
  auto scan = [&](Operation *root, const InstanceGraph *graph) {
    scanned = graph;
    AttrTypeWalker &walker = getWalker(graph);
    root->walk<WalkOrder::PreOrder>([&](Operation *op) {
      if (op != root && (isUnit(op) || isa<DesignOp>(op) ||
                         brell::InnerRefNamespaceLike::classof(op)))
        return WalkResult::skip();
      if (Attribute props = op->getPropertiesAsAttribute())
        walker.walk(props);
      walker.walk(op->getDiscardableAttrDictionary());
      for (Type type : op->getOperandTypes())
        walker.walk(type);
      for (Type type : op->getResultTypes())
        walker.walk(type);
      for (Region &region : op->getRegions())
        for (Block &block : region)
          for (BlockArgument arg : block.getArguments())
            walker.walk(arg.getType());
      return WalkResult::advance();
    });
  };

  // A top-level container uses the units it stands in.
  for (const auto &graph : designs.getGraphs())
    for (InstanceGraphNode *top : graph->getTopLevelContainers())
      markWithEnclosing(top->getUnit(), graph.get());
  // What a design's body holds outside every unit (instances may stand
  // there) uses what it names, as a top-level unit does; so does what the
  // operation holding the designs holds beside them (a function, say).
  DenseSet<Operation *> holders;
  for (const auto &graph : designs.getGraphs()) {
    scan(graph->getDesign(), graph.get());
    // Only inside the root: a design's graphs do not read its siblings.
    Operation *holder = graph->getDesign()->getParentOp();
    if (holder && designs.getRoot()->isAncestor(holder) &&
        holders.insert(holder).second)
      scan(holder, graph.get());
  }
  while (!toScan.empty()) {
    auto [node, graph] = toScan.pop_back_val();
    scan(node->getUnit(), graph);
  }

  for (const auto &graph : designs.getGraphs())
    for (InstanceGraphNode *node : graph->getNodes())
      if (!used.contains(node))
        unused.push_back(node);
  return unused;
}
