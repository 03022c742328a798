//===- ostrel-c/Dialects.h - C API: dialect registration ----------*- C -*-===//
//
// Handles for the ostrel dialect and its sibling dialects. Register a handle
// with a registry or load it into a context before using the dialect's
// types, attributes and operations; the parser and the type and attribute
// constructors load registered dialects on their own.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_DIALECTS_H
#define OSTREL_C_DIALECTS_H

#include "brell-c/BrellDialect.h"
#include "mlir-c/IR.h"

#ifdef __cplusplus
extern "C" {
#endif

/// `mlirGetDialectHandle__ostrel__()`: loading it also loads quon and brell.
MLIR_DECLARE_CAPI_DIALECT_REGISTRATION(Ostrel, ostrel);
/// `mlirGetDialectHandle__quon__()`: sequential logic, the clock type.
MLIR_DECLARE_CAPI_DIALECT_REGISTRATION(Quon, quon);
/// `mlirGetDialectHandle__tamb__()`: dataflow-control values.
MLIR_DECLARE_CAPI_DIALECT_REGISTRATION(Tamb, tamb);
/// `mlirGetDialectHandle__pavix__()`: fine-grained dataflow regions.
MLIR_DECLARE_CAPI_DIALECT_REGISTRATION(Pavix, pavix);

/// Inserts the dialects of `vantric::ostrel::registerOstrelDialects` into
/// `registry`: all five of this project and the MLIR dialects designs use.
/// Does nothing with a null registry.
MLIR_CAPI_EXPORTED void ostrelRegisterAllDialects(MlirDialectRegistry registry);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_DIALECTS_H
