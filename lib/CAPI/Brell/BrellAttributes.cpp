//===- BrellAttributes.cpp - C API: inner references ----------------------===//

#include "brell-c/BrellAttributes.h"

#include "brell/BrellAttributes.h"
#include "brell/BrellDialect.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

using namespace mlir;
using vantric::brell::InnerRefAttr;

bool brellAttributeIsAInnerRefAttr(MlirAttribute attr) {
  return isa<InnerRefAttr>(unwrap(attr));
}

MlirTypeID brellInnerRefAttrGetTypeID() {
  return wrap(InnerRefAttr::getTypeID());
}

MlirAttribute brellInnerRefAttrGet(MlirContext ctx, MlirStringRef moduleRef,
                                   MlirStringRef name) {
  // An inner reference names both parts.
  if (moduleRef.length == 0 || name.length == 0)
    return {nullptr};
  MLIRContext *context = unwrap(ctx);
  // An attribute of a dialect that is only registered has nothing to be
  // uniqued in yet.
  context->getOrLoadDialect<vantric::brell::BrellDialect>();
  return wrap(InnerRefAttr::get(StringAttr::get(context, unwrap(moduleRef)),
                                StringAttr::get(context, unwrap(name))));
}

MlirStringRef brellInnerRefAttrGetModuleRef(MlirAttribute attr) {
  return wrap(cast<InnerRefAttr>(unwrap(attr)).getModuleRef().getValue());
}

MlirStringRef brellInnerRefAttrGetName(MlirAttribute attr) {
  return wrap(cast<InnerRefAttr>(unwrap(attr)).getName().getValue());
}
