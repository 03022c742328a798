//===- ostrel-c/OstrelTypes.h - C API: reference types ------------*- C -*-===//
//
// The port and scope reference types of the ostrel dialect. Every function
// accepts any handle: given a null handle or a type or attribute of another
// kind it returns a null handle or false (the direction of anything but a
// port reference reads as `OstrelDirectionIn`). The constructors load the
// ostrel dialect (and with it quon and brell) into the context when it is not
// loaded yet, so a context in which the dialects are only registered is enough.
// Loading changes the context: in a context that other threads use, load the
// dialects first.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_OSTRELTYPES_H
#define OSTREL_C_OSTRELTYPES_H

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

/// The direction in which a port reference is used; the values are those of
/// the dialect's `Direction` enumeration.
typedef enum OstrelDirection {
  OstrelDirectionIn = 0,
  OstrelDirectionOut = 1,
} OstrelDirection;

//===----------------------------------------------------------------------===//
// PortRefType
//===----------------------------------------------------------------------===//

/// True if `type` is a `!ostrel.portref`.
MLIR_CAPI_EXPORTED bool ostrelTypeIsAPortRefType(MlirType type);

/// The TypeID of `!ostrel.portref`.
MLIR_CAPI_EXPORTED MlirTypeID ostrelPortRefTypeGetTypeID(void);

/// `!ostrel.portref<direction portType>`, in the context of `portType`; a
/// null type for a direction outside the enumeration.
MLIR_CAPI_EXPORTED MlirType ostrelPortRefTypeGet(MlirType portType,
                                                 OstrelDirection direction);

/// The type of the data flowing through the port.
MLIR_CAPI_EXPORTED MlirType ostrelPortRefTypeGetPortType(MlirType type);

/// The direction in which the reference is used.
MLIR_CAPI_EXPORTED OstrelDirection ostrelPortRefTypeGetDirection(MlirType type);

//===----------------------------------------------------------------------===//
// ScopeRefType
//===----------------------------------------------------------------------===//

/// True if `type` is a `!ostrel.scoperef`, opaque or not.
MLIR_CAPI_EXPORTED bool ostrelTypeIsAScopeRefType(MlirType type);

/// True only for the opaque `!ostrel.scoperef`; false for any other type.
MLIR_CAPI_EXPORTED bool ostrelIsOpaqueScopeRefType(MlirType type);

/// The TypeID of `!ostrel.scoperef`.
MLIR_CAPI_EXPORTED MlirTypeID ostrelScopeRefTypeGetTypeID(void);

/// The opaque `!ostrel.scoperef`.
MLIR_CAPI_EXPORTED MlirType ostrelScopeRefTypeGetOpaque(MlirContext ctx);

/// `!ostrel.scoperef<@design::@scope>` for an inner reference made with
/// `brellInnerRefAttrGet` in `ctx`; a null attribute gives the opaque type,
/// a reference from another context a null type.
MLIR_CAPI_EXPORTED MlirType ostrelScopeRefTypeGet(MlirContext ctx,
                                                  MlirAttribute scopeRef);

/// The inner reference naming the scope; a null attribute for the opaque
/// type.
MLIR_CAPI_EXPORTED MlirAttribute ostrelScopeRefTypeGetScopeRef(MlirType type);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_OSTRELTYPES_H
