//===- UnusedUnits.cpp - Units no top-level container uses ----------------===//

#include "UnusedUnits.h"

#include "mlir/IR/AttrTypeSubElements.h"

#include "llvm/ADT/DenseSet.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

/// Whether another design shares `design`'s block: its units may then be
/// used from there, which a pass on one design cannot see.
static bool hasSiblingDesign(DesignOp design) {
  for (Operation &op : *design->getBlock())
    if (&op != design.getOperation() && isa<DesignOp>(op))
      return true;
  return false;
}

SmallVector<InstanceGraphNode *>
vantric::ostrel::findUnusedUnits(const InstanceGraph &graph) {
  SmallVector<InstanceGraphNode *> unused;
  DesignOp design = graph.getDesign();
  if (!design || graph.getTopLevelContainers().empty() ||
      (design->getBlock() && hasSiblingDesign(design)))
    return unused;

  // What an inner name of the design defines, to find the units around it.
  DenseMap<StringAttr, Operation *> definitions;
  design->walk([&](brell::InnerSymbolOpInterface symOp) {
    if (StringAttr name = symOp.getInnerNameAttr())
      definitions.try_emplace(name, symOp);
  });

  DenseSet<InstanceGraphNode *> used;
  // Units whose own operations are still to be scanned; each is scanned
  // once, without the units nested in it, which are queued on their own.
  SmallVector<InstanceGraphNode *> toScan;
  DenseSet<InstanceGraphNode *> queued;
  auto queueScan = [&](InstanceGraphNode *node) {
    if (queued.insert(node).second)
      toScan.push_back(node);
  };
  auto markUsed = [&](InstanceGraphNode *node) {
    if (!used.insert(node).second)
      return;
    queueScan(node);
    // References held in a nested unit are held inside this one.
    node->getUnit()->walk([&](Operation *nested) {
      if (nested != node->getUnit() && isa<ClassOp, ContainerOp>(nested))
        if (InstanceGraphNode *inner = graph.lookup(nested))
          queueScan(inner);
    });
  };
  // The units around what `ref` names are used: the one it names and every
  // unit enclosing the named operation.
  auto markReferenced = [&](brell::InnerRefAttr ref) {
    if (ref.getModuleRef() != design.getSymNameAttr())
      return;
    Operation *defined = definitions.lookup(ref.getName());
    for (Operation *op = defined; op && op != design; op = op->getParentOp())
      if (isa<ClassOp, ContainerOp>(op))
        if (InstanceGraphNode *node = graph.lookup(op))
          markUsed(node);
  };

  // One walker for the whole run: an attribute or type already walked names
  // nothing new, so its cache spares walking it again.
  AttrTypeWalker walker;
  walker.addWalk([&](brell::InnerRefAttr ref) { markReferenced(ref); });

  // The operations of `root` outside the units nested in it.
  auto scan = [&](Operation *root) {
    root->walk<WalkOrder::PreOrder>([&](Operation *op) {
      if (op != root && isa<ClassOp, ContainerOp>(op))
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

  for (InstanceGraphNode *top : graph.getTopLevelContainers())
    markUsed(top);
  // What the design's body holds outside every unit (instances may stand
  // there) uses what it names, as a top-level container does.
  scan(design);
  while (!toScan.empty())
    scan(toScan.pop_back_val()->getUnit());

  for (InstanceGraphNode *node : graph.getNodes())
    if (!used.contains(node))
      unused.push_back(node);
  return unused;
}
