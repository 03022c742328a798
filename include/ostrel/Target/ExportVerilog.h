//===- ExportVerilog.h - Designs out as Verilog -----------------*- C++ -*-===//
//
// Writes the hardware of the designs in a module as one Verilog file: one
// module per class or container a root reaches, children before parents.
// docs/Semantics.md says what each construct becomes.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TARGET_EXPORTVERILOG_H
#define OSTREL_TARGET_EXPORTVERILOG_H

#include "mlir/IR/BuiltinOps.h"
#include "mlir/Support/LLVM.h"

namespace llvm {
class raw_ostream;
} // namespace llvm

namespace vantric::ostrel {

/// The widest bit vector the export writes, in bits.
constexpr unsigned kMaxExportWidth = 65536;

/// How `exportVerilog` treats its input.
struct ExportVerilogOptions {
  /// The caller has just verified the module (a driver that parsed it with
  /// verification on), so the export does not verify it again. Unverified
  /// IR must never be handed over with this set.
  bool moduleIsVerified = false;
};

/// Verifies `module` (unless `options` says it is verified), runs the design
/// checks whose errors stop an export, and writes the Verilog of its designs
/// to `os`. Every problem is reported as a diagnostic at its location; on
/// failure nothing is written to `os`.
mlir::LogicalResult exportVerilog(mlir::ModuleOp module, llvm::raw_ostream &os,
                                  const ExportVerilogOptions &options = {});

/// Registers `--export-verilog` with MLIR's translation registry, for
/// drivers built on `mlirTranslateMain`.
void registerOstrelTranslations();

} // namespace vantric::ostrel

#endif // OSTREL_TARGET_EXPORTVERILOG_H
