//===- BrellDialect.cpp - C API: the brell dialect ------------------------===//

#include "brell-c/BrellDialect.h"

#include "brell/BrellDialect.h"

#include "mlir/CAPI/Registration.h"

MLIR_DEFINE_CAPI_DIALECT_REGISTRATION(Brell, brell,
                                      vantric::brell::BrellDialect)
