//===- brell-c/BrellDialect.h - C API: the brell dialect ----------*- C -*-===//
//
// The handle of the brell dialect (inner symbols and inner references), for
// registering it with a registry or loading it into a context.
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_C_BRELLDIALECT_H
#define BRELL_C_BRELLDIALECT_H

#include "mlir-c/IR.h"

#ifdef __cplusplus
extern "C" {
#endif

/// `mlirGetDialectHandle__brell__()`: inner symbols and inner references.
MLIR_DECLARE_CAPI_DIALECT_REGISTRATION(Brell, brell);

#ifdef __cplusplus
}
#endif

#endif // BRELL_C_BRELLDIALECT_H
