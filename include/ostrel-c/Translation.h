//===- ostrel-c/Translation.h - C API: export to Verilog ----------*- C -*-===//
//
// The Verilog export of `ostrel/Target/ExportVerilog.h` for C hosts.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_TRANSLATION_H
#define OSTREL_C_TRANSLATION_H

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#include <stdbool.h>
#include <stdint.h>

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

/// What `ostrelExportVerilogWithOptions` and `ostrelExportSplitVerilog`
/// write: the fields of `ExportVerilogOptions` in
/// `ostrel/Target/ExportVerilog.h`.
typedef struct {
  /// The units exported as roots, by name (a unit's `name`, else its inner
  /// symbol, or its inner symbol): `numTopUnits` of them, none for the
  /// designs' own roots.
  const MlirStringRef *topUnits;
  intptr_t numTopUnits;
  /// Whether each file starts with the header line, which names `toolName`
  /// (empty: "ostrel") and `inputName` (empty: the file of the module's
  /// location).
  bool emitHeader;
  MlirStringRef toolName;
  MlirStringRef inputName;
  /// Whether each file starts with `default_nettype none and ends with
  /// `default_nettype wire.
  bool emitDefaultNettype;
  /// Whether the source location comments are left out.
  bool stripLocations;
} OstrelExportVerilogOptions;

/// The options `ostrelExportVerilog` uses: the designs' roots, the header,
/// the net type lines and the location comments.
MLIR_CAPI_EXPORTED OstrelExportVerilogOptions
ostrelExportVerilogOptionsGetDefault(void);

/// `ostrelExportVerilog` with `options`. A null module, callback or options
/// fails without a diagnostic.
MLIR_CAPI_EXPORTED MlirLogicalResult ostrelExportVerilogWithOptions(
    MlirModule module, const OstrelExportVerilogOptions *options,
    MlirStringCallback callback, void *userData);

/// Like `ostrelExportVerilogWithOptions`, but writes each module to
/// `<module>.sv` in `directory`, created with its parents when missing, and
/// the files' names in compile order, one per line, to `filelist.f` there.
/// When the design has an error no file is written. A null module or
/// options, or an empty directory, fails without a diagnostic.
MLIR_CAPI_EXPORTED MlirLogicalResult
ostrelExportSplitVerilog(MlirModule module, MlirStringRef directory,
                         const OstrelExportVerilogOptions *options);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_TRANSLATION_H
