//===- ostrel-capi-translation.c - The Verilog export from C --------------===//
//
// Exports a small design through the C API, then the same design with no
// callback, which fails, then a module that does not verify, which the
// export verifies first: it fails with the verifier's diagnostic and passes
// nothing to the callback. Then the export with options: a named root, no
// header and no location comments; a root that no unit has; one file per
// module into a directory. Last, registers with an asynchronous reset built
// through the C API, exported, and the operands that builder refuses.
//
//===----------------------------------------------------------------------===//

// RUN: rm -rf %t && mkdir -p %t
// RUN: ostrel-capi-translation-test %t/split 2>&1 | FileCheck %s
// RUN: cat %t/split/filelist.f | FileCheck %s --check-prefix=LIST
// RUN: cat %t/split/Inv.sv | FileCheck %s --check-prefix=SPLIT

#include "brell-c/InnerSymbolNamespace.h"
#include "ostrel-c/Builders.h"
#include "ostrel-c/Dialects.h"
#include "ostrel-c/SiblingTypes.h"
#include "ostrel-c/Translation.h"

#include "mlir-c/BuiltinAttributes.h"
#include "mlir-c/BuiltinTypes.h"
#include "mlir-c/Dialect/Arith.h"
#include "mlir-c/Diagnostics.h"
#include "mlir-c/IR.h"

#include <stdio.h>
#include <stdlib.h>

#include "CAPITestSupport.h"

static MlirValue result0(MlirOperation op) {
  EXPECT(!mlirOperationIsNull(op));
  return mlirOperationGetResult(op, 0);
}

/// The value read from a new input port `name` of `type` of `body`.
static MlirValue readInput(BrellInnerSymbolNamespace names, MlirLocation loc,
                           MlirBlock body, const char *name, MlirType type) {
  return result0(ostrelPortReadOpCreate(
      loc, body,
      result0(ostrelPortOpCreate(names, loc, body, str(name),
                                 OstrelDirectionIn, type, str("")))));
}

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

int main(int argc, char **argv) {
  EXPECT(argc == 2);
  MlirDialectRegistry registry = mlirDialectRegistryCreate();
  ostrelRegisterAllDialects(registry);
  MlirContext ctx = mlirContextCreateWithRegistry(registry, false);
  mlirDialectRegistryDestroy(registry);
  mlirContextLoadAllAvailableDialects(ctx);
  mlirContextAttachDiagnosticHandler(ctx, printDiagnostic, NULL, NULL);

  // CHECK:      module Inv (
  // CHECK-NEXT:   input  wire [3:0] a,
  // CHECK-NEXT:   output wire [3:0] y
  // CHECK:        assign y = a ^ 4'hf;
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

  // The options the plain export uses, then a named root with neither
  // header nor location comments: the file starts with the net type line
  // and holds no comment.
  // CHECK-LABEL: options:
  // CHECK-NEXT:  `default_nettype none
  // CHECK-EMPTY:
  // CHECK-NEXT:  module Inv (
  // CHECK-NEXT:    input  wire [3:0] a,
  // CHECK-NEXT:    output wire [3:0] y
  // CHECK-NEXT:  );
  // CHECK-NEXT:    assign y = a ^ 4'hf;
  // CHECK-NEXT:  endmodule
  // CHECK-EMPTY:
  // CHECK-NEXT:  `default_nettype wire
  // CHECK-NEXT:  top Inv: exported 1
  OstrelExportVerilogOptions defaults = ostrelExportVerilogOptionsGetDefault();
  EXPECT(defaults.numTopUnits == 0 && defaults.emitHeader &&
         defaults.emitDefaultNettype && !defaults.stripLocations &&
         defaults.toolName.length == 0 && defaults.inputName.length == 0);
  module = mlirModuleCreateParse(ctx, str(kDesign));
  fprintf(stderr, "options:\n");
  MlirStringRef inv = str("Inv");
  OstrelExportVerilogOptions options = defaults;
  options.topUnits = &inv;
  options.numTopUnits = 1;
  options.emitHeader = false;
  options.stripLocations = true;
  fflush(stderr);
  result = ostrelExportVerilogWithOptions(module, &options, printPiece, &pieces);
  fflush(stdout);
  fprintf(stderr, "top Inv: exported %d\n", mlirLogicalResultIsSuccess(result));

  // The header names the tool and input given.
  // CHECK-NEXT: // Generated by tool from in.mlir
  // CHECK-NEXT: `default_nettype none
  // CHECK:      module Inv ( // -:2:3
  // CHECK:      header: exported 1
  options = defaults;
  options.toolName = str("tool");
  options.inputName = str("in.mlir");
  fflush(stderr);
  result = ostrelExportVerilogWithOptions(module, &options, printPiece, &pieces);
  fflush(stdout);
  fprintf(stderr, "header: exported %d\n", mlirLogicalResultIsSuccess(result));

  // A root that no unit has is an error naming the units; nothing is
  // written.
  // CHECK-NEXT: diagnostic: no unit named 'nope' to export as top; candidates: Inv
  // CHECK-NEXT: top nope: exported 0, pieces 0
  MlirStringRef nope = str("nope");
  options = defaults;
  options.topUnits = &nope;
  options.numTopUnits = 1;
  pieces = 0;
  result = ostrelExportVerilogWithOptions(module, &options, printPiece, &pieces);
  fprintf(stderr, "top nope: exported %d, pieces %d\n",
          mlirLogicalResultIsSuccess(result), pieces);
  // CHECK-NEXT: null options: exported 0
  // CHECK-NEXT: null callback with options: exported 0
  // CHECK-NEXT: names missing: exported 0
  fprintf(stderr, "null options: exported %d\n",
          mlirLogicalResultIsSuccess(ostrelExportVerilogWithOptions(
              module, NULL, printPiece, &pieces)));
  fprintf(stderr, "null callback with options: exported %d\n",
          mlirLogicalResultIsSuccess(
              ostrelExportVerilogWithOptions(module, &defaults, NULL, NULL)));
  options = defaults;
  options.numTopUnits = 2;
  fprintf(stderr, "names missing: exported %d\n",
          mlirLogicalResultIsSuccess(ostrelExportVerilogWithOptions(
              module, &options, printPiece, &pieces)));

  // One file per module and the list, in a directory made for them; the
  // RUN lines read the files. A failing export makes no directory.
  // CHECK-NEXT: split: exported 1
  // CHECK-NEXT: diagnostic: no unit named 'nope' to export as top; candidates: Inv
  // CHECK-NEXT: split top nope: exported 0, directory made 0
  // CHECK-NEXT: split with no directory: exported 0
  // CHECK-NEXT: split with null options: exported 0
  // LIST:      {{^}}Inv.sv{{$}}
  // LIST-NOT:  {{.}}
  // SPLIT:      // Generated by ostrel from -
  // SPLIT-NEXT: `default_nettype none
  // SPLIT:      module Inv ( // -:2:3
  // SPLIT:        assign y = a ^ 4'hf;
  // SPLIT:      `default_nettype wire
  fprintf(stderr, "split: exported %d\n",
          mlirLogicalResultIsSuccess(
              ostrelExportSplitVerilog(module, str(argv[1]), &defaults)));
  char failed[4096];
  snprintf(failed, sizeof(failed), "%s-failed", argv[1]);
  options = defaults;
  options.topUnits = &nope;
  options.numTopUnits = 1;
  result = ostrelExportSplitVerilog(module, str(failed), &options);
  FILE *made = fopen(failed, "r");
  fprintf(stderr, "split top nope: exported %d, directory made %d\n",
          mlirLogicalResultIsSuccess(result), made != NULL);
  if (made)
    fclose(made);
  fprintf(stderr, "split with no directory: exported %d\n",
          mlirLogicalResultIsSuccess(
              ostrelExportSplitVerilog(module, str(""), &defaults)));
  fprintf(stderr, "split with null options: exported %d\n",
          mlirLogicalResultIsSuccess(
              ostrelExportSplitVerilog(module, str(argv[1]), NULL)));
  mlirModuleDestroy(module);

  // Registers with an asynchronous reset, built through the C API: one with
  // a name hint and one without, both reset to constants.
  // CHECK-LABEL: async:
  // CHECK:        reg [7:0] held;
  // CHECK-NEXT:   reg [7:0] _r0;
  // CHECK-NEXT:   always @(posedge clk or posedge arst)
  // CHECK-NEXT:     if (arst)
  // CHECK-NEXT:       held <= 8'h5;
  // CHECK-NEXT:     else
  // CHECK-NEXT:       held <= d;
  // CHECK-NEXT:   always @(posedge clk or posedge arst)
  // CHECK-NEXT:     if (arst)
  // CHECK-NEXT:       _r0 <= 8'h0;
  // CHECK-NEXT:     else
  // CHECK-NEXT:       _r0 <= held;
  // CHECK-NEXT:   assign q = _r0;
  // CHECK:      async: verified 1, exported 1
  MlirLocation loc = mlirLocationUnknownGet(ctx);
  module = mlirModuleCreateEmpty(loc);
  MlirType i1 = mlirIntegerTypeGet(ctx, 1);
  MlirType i8 = mlirIntegerTypeGet(ctx, 8);
  MlirOperation asyncDesign =
      ostrelDesignOpCreate(loc, mlirModuleGetBody(module), str("async"));
  BrellInnerSymbolNamespace names =
      brellInnerSymbolNamespaceCreate(asyncDesign);
  MlirOperation top = ostrelContainerOpCreate(
      names, loc, ostrelOperationGetBodyBlock(asyncDesign), str("Top"), true,
      str(""));
  MlirBlock body = ostrelOperationGetBodyBlock(top);
  MlirValue clk = readInput(names, loc, body, "clk", quonClockTypeGet(ctx));
  MlirValue arst = readInput(names, loc, body, "arst", i1);
  MlirValue d = readInput(names, loc, body, "d", i8);
  MlirValue five =
      result0(ostrelArithConstantOpCreate(loc, body, mlirIntegerAttrGet(i8, 5)));
  MlirValue zero =
      result0(ostrelArithConstantOpCreate(loc, body, mlirIntegerAttrGet(i8, 0)));
  MlirValue held = result0(
      quonAsyncResetRegOpCreate(loc, body, d, clk, arst, five, str("held")));
  MlirValue last = result0(
      quonAsyncResetRegOpCreate(loc, body, held, clk, arst, zero, str("")));
  MlirOperation q = ostrelPortOpCreate(names, loc, body, str("q"),
                                       OstrelDirectionOut, i8, str(""));
  EXPECT(!mlirOperationIsNull(ostrelPortWriteOpCreate(loc, body, result0(q),
                                                      last)));

  MlirOperation moduleOp = mlirModuleGetOperation(module);
  fprintf(stderr, "async:\n");
  fflush(stderr);
  int verified = mlirOperationVerify(moduleOp);
  options = defaults;
  options.emitHeader = false;
  result = ostrelExportVerilogWithOptions(module, &options, printPiece, &pieces);
  fflush(stdout);
  fprintf(stderr, "async: verified %d, exported %d\n", verified,
          mlirLogicalResultIsSuccess(result));

  // What the builder refuses builds nothing: a computed reset value, no
  // reset, and what quonRegOpCreate refuses; a value or location of another
  // context too.
  MlirValue none = {NULL};
  MlirValue sum = result0(
      ostrelArithBinaryOpCreate(loc, body, OstrelArithAddI, d, five));
  registry = mlirDialectRegistryCreate();
  ostrelRegisterAllDialects(registry);
  MlirContext other = mlirContextCreateWithRegistry(registry, false);
  mlirDialectRegistryDestroy(registry);
  MlirLocation otherLoc = mlirLocationUnknownGet(other);
  MlirModule otherModule = mlirModuleCreateEmpty(otherLoc);
  MlirValue foreignFive = result0(ostrelArithConstantOpCreate(
      otherLoc, mlirModuleGetBody(otherModule),
      mlirIntegerAttrGet(mlirIntegerTypeGet(other, 8), 5)));
  MlirValue wide = result0(ostrelArithConstantOpCreate(
      loc, body, mlirIntegerAttrGet(mlirIntegerTypeGet(ctx, 16), 5)));
  const char *labels[] = {
      "computed reset value", "no reset and no value", "no reset",
      "no reset value",       "i8 reset",              "reset value of i16",
      "clocked by an i1",     "foreign reset value",   "foreign location",
  };
  MlirOperation refused[] = {
      quonAsyncResetRegOpCreate(loc, body, d, clk, arst, sum, str("")),
      quonAsyncResetRegOpCreate(loc, body, d, clk, none, none, str("")),
      quonAsyncResetRegOpCreate(loc, body, d, clk, none, five, str("")),
      quonAsyncResetRegOpCreate(loc, body, d, clk, arst, none, str("")),
      quonAsyncResetRegOpCreate(loc, body, d, clk, d, five, str("")),
      quonAsyncResetRegOpCreate(loc, body, d, clk, arst, wide, str("")),
      quonAsyncResetRegOpCreate(loc, body, d, arst, arst, five, str("")),
      quonAsyncResetRegOpCreate(loc, body, d, clk, arst, foreignFive, str("")),
      quonAsyncResetRegOpCreate(otherLoc, body, d, clk, arst, five, str("")),
  };
  EXPECT(sizeof(refused) / sizeof(refused[0]) ==
         sizeof(labels) / sizeof(labels[0]));
  for (size_t i = 0; i < sizeof(refused) / sizeof(refused[0]); ++i) {
    EXPECT(mlirOperationIsNull(refused[i]));
    fprintf(stderr, "refused: %s\n", labels[i]);
  }
  // CHECK:      refused: computed reset value
  // CHECK-NEXT: refused: no reset and no value
  // CHECK-NEXT: refused: no reset
  // CHECK-NEXT: refused: no reset value
  // CHECK-NEXT: refused: i8 reset
  // CHECK-NEXT: refused: reset value of i16
  // CHECK-NEXT: refused: clocked by an i1
  // CHECK-NEXT: refused: foreign reset value
  // CHECK-NEXT: refused: foreign location
  mlirModuleDestroy(otherModule);
  mlirContextDestroy(other);
  brellInnerSymbolNamespaceDestroy(names);
  mlirModuleDestroy(module);
  mlirContextDestroy(ctx);
  return 0;
}
