//===- DesignIndex.cpp - C API: the index of a design ---------------------===//

#include "ostrel-c/DesignIndex.h"

#include "ostrel/Analysis/DesignIndex.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

// Wraps the C++ DesignIndex in an opaque C handle, through which a host can query the symbols,
// instance targets, instances and port accesses of one design. Create puts the index on the heap
// and hands it to the caller, who releases it with one call of destroy; the queries in between
// only borrow it. A handle holding a null pointer is accepted throughout: queries answer it with a
// null operation or zero.
static DesignIndex *unwrap(OstrelDesignIndex index) {
  return static_cast<DesignIndex *>(index.ptr);
}

/// `op` when it is an `OpT` of the context of the index's design.
template <typename OpT>
static OpT getOwnOp(DesignIndex *index, MlirOperation op) {
  auto own = dyn_cast_or_null<OpT>(unwrap(op));
  // Only the contexts are compared, so an operation from another design of the same context still
  // passes. A non-null result also proves that `index` is non-null, which lets callers use the
  // index without a test of their own.
  if (!index || !own ||
      own.getOperation()->getContext() != index->getDesign().getContext())
    return OpT();
  return own;
}

OstrelDesignIndex ostrelDesignIndexCreate(MlirOperation design) {
  auto designOp = dyn_cast_or_null<DesignOp>(unwrap(design));
  if (!designOp)
    return {nullptr};
  return {new DesignIndex(designOp)};
}

void ostrelDesignIndexDestroy(OstrelDesignIndex index) { delete unwrap(index); }

MlirOperation ostrelDesignIndexGetDesign(OstrelDesignIndex index) {
  DesignIndex *designIndex = unwrap(index);
  return wrap(designIndex ? designIndex->getDesign().getOperation() : nullptr);
}

MlirOperation ostrelDesignIndexLookup(OstrelDesignIndex index,
                                      MlirStringRef name) {
  DesignIndex *designIndex = unwrap(index);
  // An empty name gets the same null answer as a null handle, without a lookup.
  if (!designIndex || name.length == 0)
    return {nullptr};
  return wrap(designIndex->lookup(unwrap(name)));
}

MlirOperation ostrelDesignIndexLookupUnit(OstrelDesignIndex index,
                                          MlirStringRef name) {
  DesignIndex *designIndex = unwrap(index);
  if (!designIndex || name.length == 0)
    return {nullptr};
  return wrap(designIndex->lookupUnit(unwrap(name)).getOperation());
}

MlirOperation ostrelDesignIndexGetInstanceTarget(OstrelDesignIndex index,
                                                 MlirOperation instance) {
  DesignIndex *designIndex = unwrap(index);
  auto instanceOp = getOwnOp<UnitInstanceOpInterface>(designIndex, instance);
  if (!instanceOp)
    return {nullptr};
  // The reference held by the instance is resolved against the index's own namespace.
  return wrap(instanceOp.getReferencedModule(designIndex->getNamespace()));
}

intptr_t ostrelDesignIndexGetNumInstancesOf(OstrelDesignIndex index,
                                            MlirOperation unit) {
  DesignIndex *designIndex = unwrap(index);
  auto scope = getOwnOp<ScopeOpInterface>(designIndex, unit);
  // Zero covers both a unit without instances and an operation that getOwnOp rejects.
  return scope ? designIndex->getInstancesOf(scope).size() : 0;
}

intptr_t ostrelDesignIndexGetNumPortAccesses(OstrelDesignIndex index,
                                             MlirOperation port) {
  DesignIndex *designIndex = unwrap(index);
  auto decl = getOwnOp<PortOpInterface>(designIndex, port);
  return decl ? designIndex->getPortAccesses(decl).size() : 0;
}
