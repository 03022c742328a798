//===- BrellAttributes.cpp - C API: inner symbols and references ----------===//

#include "brell-c/BrellAttributes.h"

#include "support/CAPISupport.h"

#include "brell/BrellAttributes.h"
#include "brell/BrellDialect.h"
#include "brell/InnerSymbolTable.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

using namespace mlir;
using namespace vantric;
using vantric::brell::BrellDialect;
using vantric::brell::InnerRefAttr;
using vantric::brell::InnerSymAttr;

//===----------------------------------------------------------------------===//
// InnerSymAttr
//===----------------------------------------------------------------------===//

bool brellAttributeIsAInnerSymAttr(MlirAttribute attr) {
  // A null handle answers false here, since the cast test accepts null.
  return isa_and_nonnull<InnerSymAttr>(unwrap(attr));
}

MlirTypeID brellInnerSymAttrGetTypeID() {
  return wrap(InnerSymAttr::getTypeID());
}

MlirAttribute brellInnerSymAttrGet(MlirContext ctx, MlirStringRef name) {
  // InnerSymAttr::get takes no diagnostic emitter, so an empty name is caught here and the caller
  // sees a null attribute.
  if (mlirContextIsNull(ctx) || name.length == 0)
    return {nullptr};
  MLIRContext *context = capi::withDialect<BrellDialect>(ctx);
  // This builds the plain form, public on field 0, stored as the name alone. For the name x it is
  // the same uniqued attribute that parsing `[<@x, 0, public>]` gives.
  return wrap(InnerSymAttr::get(StringAttr::get(context, unwrap(name))));
}

MlirStringRef brellInnerSymAttrGetSymName(MlirAttribute attr) {
  auto sym = dyn_cast_or_null<InnerSymAttr>(unwrap(attr));
  // An attribute of another kind and a symbol that yields no name both end as the empty string. A
  // returned name points into storage the context owns, so it must not be freed or used after the
  // context is gone.
  StringAttr name = sym ? sym.getSymName() : StringAttr();
  return name ? wrap(name.getValue()) : capi::emptyString();
}

//===----------------------------------------------------------------------===//
// InnerRefAttr
//===----------------------------------------------------------------------===//

bool brellAttributeIsAInnerRefAttr(MlirAttribute attr) {
  return isa_and_nonnull<InnerRefAttr>(unwrap(attr));
}

MlirTypeID brellInnerRefAttrGetTypeID() {
  return wrap(InnerRefAttr::getTypeID());
}

MlirAttribute brellInnerRefAttrGet(MlirContext ctx, MlirStringRef moduleRef,
                                   MlirStringRef name) {
  // An inner reference names both parts.
  if (mlirContextIsNull(ctx) || moduleRef.length == 0 || name.length == 0)
    return {nullptr};
  MLIRContext *context = capi::withDialect<BrellDialect>(ctx);
  return wrap(InnerRefAttr::get(StringAttr::get(context, unwrap(moduleRef)),
                                StringAttr::get(context, unwrap(name))));
}

MlirStringRef brellInnerRefAttrGetModuleRef(MlirAttribute attr) {
  auto ref = dyn_cast_or_null<InnerRefAttr>(unwrap(attr));
  return ref ? wrap(ref.getModuleRef().getValue()) : capi::emptyString();
}

MlirStringRef brellInnerRefAttrGetName(MlirAttribute attr) {
  auto ref = dyn_cast_or_null<InnerRefAttr>(unwrap(attr));
  return ref ? wrap(ref.getName().getValue()) : capi::emptyString();
}

// The tables live only for this call, so each lookup scans the namespace for the named table and
// then walks that table's contents. The result is null when no table has the name, when two tables
// share it, or when the table does not define the inner name exactly once.
MlirOperation brellInnerRefAttrLookup(MlirOperation namespaceOp,
                                      MlirAttribute ref) {
  auto innerRef = dyn_cast_or_null<InnerRefAttr>(unwrap(ref));
  Operation *op = unwrap(namespaceOp);
  if (!innerRef || !op)
    return {nullptr};
  vantric::brell::InnerSymbolTableCollection tables;
  vantric::brell::InnerRefNamespace ns(op, tables);
  return wrap(ns.lookupOp(innerRef));
}
