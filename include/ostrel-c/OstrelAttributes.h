//===- ostrel-c/OstrelAttributes.h - C API: directions and steps --*- C -*-===//
//
// The attribute forms of the two direction enumerations and the path-step
// attribute of `ostrel.path`. Every function accepts any handle: given a
// null handle or an attribute of another kind it returns a null handle or
// false; an enumeration read from anything else is its first value. The
// path-step constructor loads the ostrel dialect when it is only
// registered (see ostrel-c/OstrelTypes.h on threads).
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_OSTRELATTRIBUTES_H
#define OSTREL_C_OSTRELATTRIBUTES_H

#include "ostrel-c/OstrelTypes.h"

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

/// The way one path step goes; the values are those of the dialect's
/// `PathDirection` enumeration.
typedef enum OstrelPathDirection {
  OstrelPathDirectionParent = 0,
  OstrelPathDirectionChild = 1,
} OstrelPathDirection;

//===----------------------------------------------------------------------===//
// DirectionAttr and PathDirectionAttr
//===----------------------------------------------------------------------===//

/// True if `attr` is the attribute form of a `Direction` (an i32 of a valid
/// value).
MLIR_CAPI_EXPORTED bool ostrelAttributeIsADirectionAttr(MlirAttribute attr);

/// The attribute form of `value`; null for a value outside the enumeration.
MLIR_CAPI_EXPORTED MlirAttribute ostrelDirectionAttrGet(MlirContext ctx,
                                                        OstrelDirection value);

MLIR_CAPI_EXPORTED OstrelDirection
ostrelDirectionAttrGetValue(MlirAttribute attr);

/// True if `attr` is the attribute form of a `PathDirection`.
MLIR_CAPI_EXPORTED bool ostrelAttributeIsAPathDirectionAttr(MlirAttribute attr);

/// The attribute form of `value`; null for a value outside the enumeration.
MLIR_CAPI_EXPORTED MlirAttribute
ostrelPathDirectionAttrGet(MlirContext ctx, OstrelPathDirection value);

MLIR_CAPI_EXPORTED OstrelPathDirection
ostrelPathDirectionAttrGetValue(MlirAttribute attr);

//===----------------------------------------------------------------------===//
// PathStepAttr
//===----------------------------------------------------------------------===//

/// True if `attr` is a `#ostrel.step`.
MLIR_CAPI_EXPORTED bool ostrelAttributeIsAPathStepAttr(MlirAttribute attr);

/// The TypeID of `#ostrel.step`.
MLIR_CAPI_EXPORTED MlirTypeID ostrelPathStepAttrGetTypeID(void);

/// A step in `direction` reaching a scope of type `scopeType` (a
/// `!ostrel.scoperef`); `child` is the instance entered by a child step and
/// empty for a parent step. A null attribute when these do not make a valid
/// step or `scopeType` is of another context than `ctx`.
MLIR_CAPI_EXPORTED MlirAttribute
ostrelPathStepAttrGet(MlirContext ctx, OstrelPathDirection direction,
                      MlirType scopeType, MlirStringRef child);

MLIR_CAPI_EXPORTED OstrelPathDirection
ostrelPathStepAttrGetDirection(MlirAttribute attr);

/// The scope reference type the step reaches.
MLIR_CAPI_EXPORTED MlirType ostrelPathStepAttrGetType(MlirAttribute attr);

/// The instance a child step enters; empty for a parent step.
MLIR_CAPI_EXPORTED MlirStringRef ostrelPathStepAttrGetChild(MlirAttribute attr);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_OSTRELATTRIBUTES_H
