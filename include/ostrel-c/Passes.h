//===- ostrel-c/Passes.h - C API: pass registration ---------------*- C -*-===//
//
// Makes the passes known by name, so that `mlirParsePassPipeline` (mlir-c/
// Pass.h) reads pipelines such as `builtin.module(ostrel-check,canonicalize)`.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_PASSES_H
#define OSTREL_C_PASSES_H

#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

/// Registers this project's passes (`ostrel-check`, `ostrel-remove-unused`,
/// `ostrel-print-hierarchy`; the first two are anchored on `builtin.module`)
/// and MLIR's generic transformations (`canonicalize`, `cse`, `symbol-dce`,
/// `inline`, ...) in the global registry. Safe to call more than once and
/// from several threads.
MLIR_CAPI_EXPORTED void ostrelRegisterAllPasses(void);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_PASSES_H
