//===- InnerSymbolNamespace.cpp - C API: fresh inner names ----------------===//

#include "brell-c/InnerSymbolNamespace.h"
#include "brell/CAPI/InnerSymbolNamespace.h"

#include "support/CAPISupport.h"

#include "brell/InnerSymbolTable.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

using namespace mlir;
using namespace vantric;
using brell::capi::NamespaceHandle;

// Only an operation with the InnerSymbolTable trait gets a handle; anything else, null included,
// gives a null one. The caller owns the handle and releases it with
// brellInnerSymbolNamespaceDestroy.
BrellInnerSymbolNamespace brellInnerSymbolNamespaceCreate(MlirOperation op) {
  Operation *tableOp = unwrap(op);
  if (!tableOp || !tableOp->hasTrait<brell::OpTrait::InnerSymbolTable>())
    return {nullptr};
  return brell::capi::wrap(new NamespaceHandle(tableOp));
}

void brellInnerSymbolNamespaceDestroy(BrellInnerSymbolNamespace names) {
  // Deleting a null handle does nothing. Names already returned stay valid, because the context
  // owns their text.
  delete brell::capi::unwrap(names);
}

MlirOperation
brellInnerSymbolNamespaceGetTableOp(BrellInnerSymbolNamespace names) {
  NamespaceHandle *handle = brell::capi::unwrap(names);
  return wrap(handle ? handle->tableOp : nullptr);
}

MlirStringRef brellInnerSymbolNamespaceNewName(BrellInnerSymbolNamespace names,
                                               MlirStringRef base) {
  NamespaceHandle *handle = brell::capi::unwrap(names);
  if (!handle)
    return capi::emptyString();
  // A free base is returned unchanged. If `w` is taken the first candidate is `w_0`, then `w_1`,
  // and an empty base counts as `sym`.
  StringAttr name = handle->names.newName(unwrap(base));
  handle->reserved.insert(name);
  return wrap(name.getValue());
}

bool brellInnerSymbolNamespaceContains(BrellInnerSymbolNamespace names,
                                       MlirStringRef name) {
  NamespaceHandle *handle = brell::capi::unwrap(names);
  return handle && handle->names.contains(unwrap(name));
}

bool brellInnerSymbolNamespaceClaim(BrellInnerSymbolNamespace names,
                                    MlirStringRef name) {
  NamespaceHandle *handle = brell::capi::unwrap(names);
  // The null test must come first, because the context is reached through the handle's table
  // operation. That operation must therefore still exist when a name is claimed.
  return handle && handle->claim(StringAttr::get(handle->tableOp->getContext(),
                                                 unwrap(name)));
}
