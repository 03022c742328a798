//===- DesignIndex.cpp - Questions a host asks about a design -------------===//

#include "ostrel/Analysis/DesignIndex.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

DesignIndex::DesignIndex(DesignOp design) : graph(design) {
  const brell::InnerRefNamespace &ns = graph.getNamespace();
  for (InstanceRecord *record : graph.getInstances()) {
    // Targets in other designs count too: the graph's edges stop at the
    // design, the index's instances do not.
    UnitInstanceOpInterface instance = record->getInstance();
    Operation *unit = record->getTarget() ? record->getTarget()->getUnit()
                                          : instance.getReferencedModule(ns);
    if (unit)
      instances[unit].push_back(
          cast<igraph::InstanceOpInterface>(instance.getOperation()));
  }
  for (Operation *user : graph.getInnerRefUsers())
    if (auto access = dyn_cast<GetPortOp>(user))
      if (PortOpInterface port = access.getPort(ns))
        portAccesses[port.getOperation()].push_back(access);
}

Operation *DesignIndex::lookup(StringRef name) const {
  return lookup(StringAttr::get(getDesign().getContext(), name));
}
