//===- ostrel-c/Translation.h - C API: export to Verilog ----------*- C -*-===//
//
// The Verilog export of `ostrel/Target/ExportVerilog.h` for C hosts.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_TRANSLATION_H
#define OSTREL_C_TRANSLATION_H

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

/// Verifies `module`, runs the design checks that stop an export, and
/// passes the Verilog of its designs to `callback`, in one or more pieces,
/// with `userData`. Problems are reported to the diagnostic handlers of the
/// module's context. On failure `callback` is not called at all; a null
/// module or a null callback fails without a diagnostic.
MLIR_CAPI_EXPORTED MlirLogicalResult ostrelExportVerilog(
    MlirModule module, MlirStringCallback callback, void *userData);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_TRANSLATION_H
