//===- OstrelOps.cpp - C API: interfaces and lookups ----------------------===//

#include "ostrel-c/OstrelOps.h"

#include "support/CAPISupport.h"

#include "brell/InnerSymbolTable.h"
#include "ostrel/IR/OstrelOps.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

// Gives C callers the type IDs of the dialect's interfaces and three lookups: an operation's inner
// name, a unit of a design, and the target of an instance. The lookups accept null handles and
// operations of the wrong kind, answering with a null handle or, for the name, an empty string.
// Each symbol lookup builds its own tables and drops them on return.
MlirTypeID ostrelScopeOpInterfaceTypeID() {
  return wrap(ScopeOpInterface::getInterfaceID());
}

MlirTypeID ostrelPortOpInterfaceTypeID() {
  return wrap(PortOpInterface::getInterfaceID());
}

MlirTypeID ostrelNamedInnerSymbolInterfaceTypeID() {
  return wrap(NamedInnerSymbolInterface::getInterfaceID());
}

MlirTypeID ostrelMethodLikeOpInterfaceTypeID() {
  return wrap(MethodLikeOpInterface::getInterfaceID());
}

MlirTypeID ostrelBlockOpInterfaceTypeID() {
  return wrap(BlockOpInterface::getInterfaceID());
}

MlirStringRef ostrelOperationGetInnerName(MlirOperation op) {
  // The null test comes first so that getInnerSymbol never receives a null operation.
  StringAttr name = mlirOperationIsNull(op)
                        ? StringAttr()
                        : brell::InnerSymbolTable::getInnerSymbol(unwrap(op));
  return name ? wrap(name.getValue()) : capi::emptyString();
}

MlirOperation ostrelDesignOpLookupUnit(MlirOperation design,
                                       MlirStringRef name) {
  auto designOp = dyn_cast_or_null<DesignOp>(unwrap(design));
  if (!designOp || name.length == 0)
    return {nullptr};
  // The table is rebuilt on each call, so looking up many names repeats that work for each one.
  brell::InnerSymbolTable table(designOp);
  Operation *unit =
      table.lookup(StringAttr::get(designOp.getContext(), unwrap(name)));
  // A name that resolves to something other than a scope gives null, just like a missing name.
  return wrap(isa_and_nonnull<ScopeOpInterface>(unit) ? unit : nullptr);
}

MlirOperation ostrelInstanceOpGetTarget(MlirOperation op) {
  auto instance = dyn_cast_or_null<UnitInstanceOpInterface>(unwrap(op));
  if (!instance)
    return {nullptr};
  // The target names a design of the nearest enclosing namespace, as the
  // verifier resolves it: the module holding the instance's design, or the
  // module holding a function the instance stands in.
  Operation *namespaceOp = instance->getParentOp();
  // The walk starts at the parent and ends with null when no ancestor is a namespace.
  while (namespaceOp && !brell::InnerRefNamespaceLike::classof(namespaceOp))
    namespaceOp = namespaceOp->getParentOp();
  if (!namespaceOp)
    return {nullptr};
  // Declared before the namespace built on it, so that it is destroyed after it.
  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(namespaceOp, tables);
  return wrap(instance.getReferencedModule(ns));
}
