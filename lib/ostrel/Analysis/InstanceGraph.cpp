//===- InstanceGraph.cpp - Classes, containers and their instances --------===//

#include "ostrel/Analysis/InstanceGraph.h"

#include "brell/InnerSymbolTable.h"

#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/PostOrderIterator.h"
#include "llvm/ADT/SCCIterator.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

StringAttr InstanceRecord::getInstanceName() const {
  return brell::InnerSymbolTable::getInnerSymbol(instance);
}

brell::InnerRefAttr InstanceRecord::getTargetName() const {
  if (auto op = dyn_cast<InstanceOp>(instance))
    return op.getTargetNameAttr();
  return cast<ContainerInstanceOp>(instance).getTargetNameAttr();
}

StringAttr InstanceGraphNode::getInnerName() const {
  return unit ? brell::InnerSymbolTable::getInnerSymbol(unit) : StringAttr();
}

bool InstanceGraphNode::isTopLevel() const {
  auto container = dyn_cast_or_null<ContainerOp>(unit);
  return container && container.getIsTopLevel();
}

InstanceGraph::InstanceGraph(Operation *op) : design(dyn_cast<DesignOp>(op)) {
  if (!design)
    return;
  // One walk finds the units and the instances; targets are resolved after
  // it, since an instance may name a unit defined further down.
  design->walk<WalkOrder::PreOrder>([&](Operation *nested) {
    if (isa<ClassOp, ContainerOp>(nested)) {
      InstanceGraphNode &node = nodeStorage.emplace_back();
      node.unit = nested;
      entry.children.push_back(&node);
      byOp[nested] = &node;
      if (StringAttr name = node.getInnerName())
        byName.try_emplace(name, &node);
      if (node.isTopLevel())
        topLevel.push_back(&node);
      return;
    }
    if (!isa<InstanceOp, ContainerInstanceOp>(nested))
      return;
    InstanceGraphNode *parent = nullptr;
    for (Operation *up = nested->getParentOp(); up && up != design && !parent;
         up = up->getParentOp())
      parent = byOp.lookup(up);
    // An instance outside every unit has no unit to start from.
    if (!parent)
      return;
    InstanceRecord &record = recordStorage.emplace_back();
    record.instance = nested;
    record.parent = parent;
    record.index = records.size();
    records.push_back(&record);
    parent->instances.push_back(&record);
  });
  for (InstanceRecord *record : records) {
    InstanceGraphNode *target = lookup(record->getTargetName());
    if (!target)
      continue;
    // An instance of the other kind of unit does not verify: no edge.
    bool wantsClass = isa<InstanceOp>(record->instance);
    if (wantsClass != isa<ClassOp>(target->unit))
      continue;
    record->target = target;
    target->uses.push_back(record);
    record->parent->children.push_back(target);
  }
}

InstanceGraphNode *InstanceGraph::lookup(StringAttr innerName) const {
  return innerName ? byName.lookup(innerName) : nullptr;
}

InstanceGraphNode *InstanceGraph::lookup(Operation *unit) const {
  return byOp.lookup(unit);
}

InstanceGraphNode *InstanceGraph::lookup(brell::InnerRefAttr ref) const {
  DesignOp op = design;
  if (!ref || !op || ref.getModuleRef() != op.getSymNameAttr())
    return nullptr;
  return lookup(ref.getName());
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
