//===- OstrelQueries.cpp - Questions a host asks about a design -----------===//

#include "ostrel/IR/OstrelQueries.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

DesignIndex::DesignIndex(DesignOp design) : design(design) {
  // The one walk: the design's symbols and its inner-reference users.
  SmallVector<Operation *> users;
  table = &tables.insert(brell::InnerSymbolTable(design, &users));
  // A detached design is its own namespace: it then resolves references
  // into itself only.
  Operation *namespaceOp = design->getParentOp();
  ns = std::make_unique<brell::InnerRefNamespace>(
      namespaceOp ? namespaceOp : design.getOperation(), tables, design);

  for (Operation *user : users) {
    if (auto access = dyn_cast<GetPortOp>(user)) {
      if (PortOpInterface port = access.getPort(*ns))
        portAccesses[port.getOperation()].push_back(access);
      continue;
    }
    if (auto instance = dyn_cast<InstanceOp>(user)) {
      if (ClassOp unit = instance.getClass(*ns))
        instances[unit].push_back(instance);
      continue;
    }
    if (auto instance = dyn_cast<ContainerInstanceOp>(user))
      if (ContainerOp unit = instance.getContainer(*ns))
        instances[unit].push_back(instance);
  }
}

Operation *DesignIndex::lookup(StringRef name) const {
  return lookup(StringAttr::get(table->getOperation()->getContext(), name));
}
