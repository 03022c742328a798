//===- ostrel-c/SiblingTypes.h - C API: clock and dataflow values -*- C -*-===//
//
// The types of the sibling layers that ostrel operations use: `!quon.clock`,
// result 0 of a pipeline header, and `!tamb.value<T>`, the inputs and
// outputs of a tamb static block. Every function accepts any handle: given
// a null handle or a type of another kind it returns a null handle or
// false. The constructors load their dialect when it is only registered
// (see ostrel-c/OstrelTypes.h on threads).
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_SIBLINGTYPES_H
#define OSTREL_C_SIBLINGTYPES_H

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

/// True if `type` is `!quon.clock`.
MLIR_CAPI_EXPORTED bool quonTypeIsAClockType(MlirType type);

MLIR_CAPI_EXPORTED MlirTypeID quonClockTypeGetTypeID(void);

/// `!quon.clock`.
MLIR_CAPI_EXPORTED MlirType quonClockTypeGet(MlirContext ctx);

/// True if `type` is a `!tamb.value`.
MLIR_CAPI_EXPORTED bool tambTypeIsAValueType(MlirType type);

MLIR_CAPI_EXPORTED MlirTypeID tambValueTypeGetTypeID(void);

/// `!tamb.value<innerType>`, in the context of `innerType`.
MLIR_CAPI_EXPORTED MlirType tambValueTypeGet(MlirType innerType);

/// The type of the data the value carries.
MLIR_CAPI_EXPORTED MlirType tambValueTypeGetInnerType(MlirType type);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_SIBLINGTYPES_H
