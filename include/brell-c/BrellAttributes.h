//===- brell-c/BrellAttributes.h - C API: inner references --------*- C -*-===//
//
// Inner references `<@table::@name>` of the brell dialect, which name scopes
// in `!ostrel.scoperef` types and instance targets.
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_C_BRELLATTRIBUTES_H
#define BRELL_C_BRELLATTRIBUTES_H

#include "brell-c/BrellDialect.h"

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

/// True if `attr` is an inner reference.
MLIR_CAPI_EXPORTED bool brellAttributeIsAInnerRefAttr(MlirAttribute attr);

/// The TypeID of inner references.
MLIR_CAPI_EXPORTED MlirTypeID brellInnerRefAttrGetTypeID(void);

/// The inner reference `<@moduleRef::@name>`, or a null attribute when
/// either name is empty. Loads the brell dialect into `ctx` when it is not
/// loaded yet; see ostrel-c/OstrelTypes.h on threads.
MLIR_CAPI_EXPORTED MlirAttribute brellInnerRefAttrGet(MlirContext ctx,
                                                      MlirStringRef moduleRef,
                                                      MlirStringRef name);

/// The name of the inner-symbol table the reference points into.
MLIR_CAPI_EXPORTED MlirStringRef
brellInnerRefAttrGetModuleRef(MlirAttribute attr);

/// The inner symbol the reference names inside that table.
MLIR_CAPI_EXPORTED MlirStringRef brellInnerRefAttrGetName(MlirAttribute attr);

#ifdef __cplusplus
}
#endif

#endif // BRELL_C_BRELLATTRIBUTES_H
