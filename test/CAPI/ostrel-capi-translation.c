//===- ostrel-capi-translation.c - The Verilog export from C --------------===//
//
// Exports a small design through the C API, then the same design with no
// callback, which fails, then a module that does not verify, which the
// export verifies first: it fails with the verifier's diagnostic and passes
// nothing to the callback.
//
//===----------------------------------------------------------------------===//

// RUN: ostrel-capi-translation-test 2>&1 | FileCheck %s

#include "ostrel-c/Dialects.h"
#include "ostrel-c/Translation.h"

#include "mlir-c/Dialect/Arith.h"
#include "mlir-c/Diagnostics.h"
#include "mlir-c/IR.h"

#include <stdio.h>

static void printPiece(MlirStringRef piece, void *userData) {
  ++*(int *)userData;
  fwrite(piece.data, 1, piece.length, stdout);
}

static void printString(MlirStringRef piece, void *userData) {
  (void)userData;
  fwrite(piece.data, 1, piece.length, stderr);
}

static MlirLogicalResult printDiagnostic(MlirDiagnostic diagnostic,
                                         void *userData) {
  (void)userData;
  fprintf(stderr, "diagnostic: ");
  mlirDiagnosticPrint(diagnostic, printString, NULL);
  fprintf(stderr, "\n");
  return mlirLogicalResultSuccess();
}

static const char *kDesign =
    "ostrel.design @d {\n"
    "  ostrel.container sym @Inv top_level {\n"
    "    %a = ostrel.port.input sym @a : i4\n"
    "    %y = ostrel.port.output sym @y : i4\n"
    "    %v = ostrel.port.read %a : !ostrel.portref<in i4>\n"
    "    %m = arith.constant -1 : i4\n"
    "    %n = arith.xori %v, %m : i4\n"
    "    ostrel.port.write %y, %n : !ostrel.portref<out i4>\n"
    "  }\n"
    "}\n";

int main(void) {
  MlirDialectRegistry registry = mlirDialectRegistryCreate();
  ostrelRegisterAllDialects(registry);
  MlirContext ctx = mlirContextCreateWithRegistry(registry, false);
  mlirDialectRegistryDestroy(registry);
  mlirContextLoadAllAvailableDialects(ctx);
  mlirContextAttachDiagnosticHandler(ctx, printDiagnostic, NULL, NULL);

  // CHECK:      module Inv (
  // CHECK-NEXT:   input  wire [3:0] a,
  // CHECK-NEXT:   output wire [3:0] y
  // CHECK:        assign [[N:_t[0-9]+]] = a ^ [[M:_t[0-9]+]];
  // CHECK:      exported: 1
  MlirModule module =
      mlirModuleCreateParse(ctx, mlirStringRefCreateFromCString(kDesign));
  int pieces = 0;
  MlirLogicalResult result = ostrelExportVerilog(module, printPiece, &pieces);
  fflush(stdout);
  fprintf(stderr, "exported: %d\n", mlirLogicalResultIsSuccess(result));
  // With nowhere to write to, the same module fails, and nothing is
  // reported.
  // CHECK-NEXT: null callback: exported 0
  fprintf(stderr, "null callback: exported %d\n",
          mlirLogicalResultIsSuccess(ostrelExportVerilog(module, NULL, NULL)));
  mlirModuleDestroy(module);

  // A design without its symbol name, built by hand: nothing verified it.
  // CHECK: diagnostic: 'ostrel.design' op requires attribute 'sym_name'
  // CHECK: unverified: exported 0, pieces 0
  MlirModule empty = mlirModuleCreateEmpty(mlirLocationUnknownGet(ctx));
  MlirOperationState state = mlirOperationStateGet(
      mlirStringRefCreateFromCString("ostrel.design"),
      mlirLocationUnknownGet(ctx));
  MlirRegion region = mlirRegionCreate();
  mlirRegionAppendOwnedBlock(region, mlirBlockCreate(0, NULL, NULL));
  mlirOperationStateAddOwnedRegions(&state, 1, &region);
  MlirOperation design = mlirOperationCreate(&state);
  mlirBlockAppendOwnedOperation(mlirModuleGetBody(empty), design);
  pieces = 0;
  result = ostrelExportVerilog(empty, printPiece, &pieces);
  fprintf(stderr, "unverified: exported %d, pieces %d\n",
          mlirLogicalResultIsSuccess(result), pieces);
  mlirModuleDestroy(empty);

  // CHECK: null module: exported 0
  MlirModule null = {NULL};
  fprintf(stderr, "null module: exported %d\n",
          mlirLogicalResultIsSuccess(ostrelExportVerilog(null, printPiece,
                                                         &pieces)));
  mlirContextDestroy(ctx);
  return 0;
}
