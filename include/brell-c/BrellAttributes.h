//===- brell-c/BrellAttributes.h - C API: inner symbols -----------*- C -*-===//
//
// Inner symbols (the names operations define in a design) and inner
// references `<@table::@name>` of the brell dialect, which name scopes in
// `!ostrel.scoperef` types and instance targets. Every function accepts any
// handle: given a null handle or one of another kind, it returns a null
// handle, an empty string or false.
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

//===----------------------------------------------------------------------===//
// InnerSymAttr
//===----------------------------------------------------------------------===//

/// True if `attr` is an inner symbol attribute.
MLIR_CAPI_EXPORTED bool brellAttributeIsAInnerSymAttr(MlirAttribute attr);

/// The TypeID of inner symbol attributes.
MLIR_CAPI_EXPORTED MlirTypeID brellInnerSymAttrGetTypeID(void);

/// The inner symbol defining `name` (on field 0, public), as an operation's
/// `inner_sym` holds it; a null attribute when `name` is empty. Loads the
/// brell dialect into `ctx` when it is not loaded yet. Inner names are
/// unique in the whole design, not per unit.
MLIR_CAPI_EXPORTED MlirAttribute brellInnerSymAttrGet(MlirContext ctx,
                                                      MlirStringRef name);

/// The name the symbol defines on field 0; empty when it defines none.
MLIR_CAPI_EXPORTED MlirStringRef
brellInnerSymAttrGetSymName(MlirAttribute attr);

//===----------------------------------------------------------------------===//
// InnerRefAttr
//===----------------------------------------------------------------------===//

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

/// The operation `ref` names among the inner-symbol tables directly inside
/// `namespaceOp` (a module holding designs); a null operation when the
/// table or the name does not exist. Each call builds the tables it needs
/// afresh: a host resolving many references keeps its own index.
MLIR_CAPI_EXPORTED MlirOperation
brellInnerRefAttrLookup(MlirOperation namespaceOp, MlirAttribute ref);

#ifdef __cplusplus
}
#endif

#endif // BRELL_C_BRELLATTRIBUTES_H
