//===- ostrel-capi-logic.c - Building combinational logic and registers ---===//
//
// Builds a container with every `arith` operation the Verilog export knows
// and registers without and with a reset through the C API, verifies and
// prints it and exports it; then gives each builder operands it does not
// take, which build nothing.
//
//===----------------------------------------------------------------------===//

// RUN: ostrel-capi-logic-test 2>&1 | FileCheck %s

#include "brell-c/InnerSymbolNamespace.h"
#include "ostrel-c/Builders.h"
#include "ostrel-c/Dialects.h"
#include "ostrel-c/SiblingTypes.h"
#include "ostrel-c/Translation.h"

#include "mlir-c/BuiltinAttributes.h"
#include "mlir-c/BuiltinTypes.h"
#include "mlir-c/IR.h"

#include <stdio.h>
#include <stdlib.h>

#include "CAPITestSupport.h"

static void countBytes(MlirStringRef text, void *userData) {
  *(size_t *)userData += text.length;
}

static MlirValue result0(MlirOperation op) {
  EXPECT(!mlirOperationIsNull(op));
  return mlirOperationGetResult(op, 0);
}

int main(void) {
  // A context with the dialects registered only: the builders load arith
  // and quon themselves.
  MlirDialectRegistry registry = mlirDialectRegistryCreate();
  ostrelRegisterAllDialects(registry);
  MlirContext ctx = mlirContextCreateWithRegistry(registry, false);
  mlirDialectRegistryDestroy(registry);
  mlirDialectHandleLoadDialect(mlirGetDialectHandle__ostrel__(), ctx);

  MlirLocation loc = mlirLocationUnknownGet(ctx);
  MlirModule module = mlirModuleCreateEmpty(loc);
  MlirType i1 = mlirIntegerTypeGet(ctx, 1);
  MlirType i8 = mlirIntegerTypeGet(ctx, 8);
  MlirType i16 = mlirIntegerTypeGet(ctx, 16);
  MlirType clockType = quonClockTypeGet(ctx);
  MlirValue none = {NULL};

  MlirOperation design =
      ostrelDesignOpCreate(loc, mlirModuleGetBody(module), str("logic"));
  BrellInnerSymbolNamespace names = brellInnerSymbolNamespaceCreate(design);
  MlirOperation top =
      ostrelContainerOpCreate(names, loc, ostrelOperationGetBodyBlock(design),
                              str("Top"), true, str(""));
  MlirBlock body = ostrelOperationGetBodyBlock(top);
  MlirValue clk = result0(ostrelPortReadOpCreate(
      loc, body,
      result0(ostrelPortOpCreate(names, loc, body, str("clk"),
                                 OstrelDirectionIn, clockType, str("")))));
  MlirValue rst = result0(ostrelPortReadOpCreate(
      loc, body,
      result0(ostrelPortOpCreate(names, loc, body, str("rst"),
                                 OstrelDirectionIn, i1, str("")))));
  MlirValue a = result0(ostrelPortReadOpCreate(
      loc, body,
      result0(ostrelPortOpCreate(names, loc, body, str("a"), OstrelDirectionIn,
                                 i8, str("")))));
  // -3 as the unsigned 8-bit value it is.
  MlirValue b = result0(
      ostrelArithConstantOpCreate(loc, body, mlirIntegerAttrGet(i8, 253)));
  MlirOperation out = ostrelPortOpCreate(names, loc, body, str("y"),
                                         OstrelDirectionOut, i8, str(""));

  // Every binary operation of a and b, each one's result xor'ed into the
  // next, so that the output depends on all of them.
  static const OstrelArithBinaryOp binaries[] = {
      OstrelArithAddI,  OstrelArithSubI,  OstrelArithMulI,  OstrelArithAndI,
      OstrelArithOrI,   OstrelArithDivUI, OstrelArithRemUI, OstrelArithDivSI,
      OstrelArithRemSI, OstrelArithShLI,  OstrelArithShRUI, OstrelArithShRSI,
  };
  MlirValue acc = a;
  for (size_t i = 0; i < sizeof(binaries) / sizeof(binaries[0]); ++i) {
    MlirValue r =
        result0(ostrelArithBinaryOpCreate(loc, body, binaries[i], a, b));
    acc =
        result0(ostrelArithBinaryOpCreate(loc, body, OstrelArithXOrI, acc, r));
  }
  MlirValue lt =
      result0(ostrelArithCmpIOpCreate(loc, body, OstrelArithCmpISlt, a, b));
  EXPECT(mlirTypeEqual(mlirValueGetType(lt), i1));
  MlirValue picked = result0(ostrelArithSelectOpCreate(loc, body, lt, acc, b));
  MlirValue wide = result0(
      ostrelArithCastOpCreate(loc, body, OstrelArithExtSI, picked, i16));
  MlirValue zwide = result0(
      ostrelArithCastOpCreate(loc, body, OstrelArithExtUI, picked, i16));
  MlirValue sum = result0(
      ostrelArithBinaryOpCreate(loc, body, OstrelArithAddI, wide, zwide));
  MlirValue narrow =
      result0(ostrelArithCastOpCreate(loc, body, OstrelArithTruncI, sum, i8));
  MlirValue q =
      result0(quonRegOpCreate(loc, body, narrow, clk, none, none, str("")));
  MlirValue zero = result0(
      ostrelArithConstantOpCreate(loc, body, mlirIntegerAttrGet(i8, 0)));
  MlirValue r =
      result0(quonRegOpCreate(loc, body, q, clk, rst, zero, str("held")));
  EXPECT(!mlirOperationIsNull(
      ostrelPortWriteOpCreate(loc, body, result0(out), r)));

  MlirOperation moduleOp = mlirModuleGetOperation(module);
  printf("verified: %d\n", (int)mlirOperationVerify(moduleOp));
  mlirOperationPrint(moduleOp, printToStdout, NULL);
  printf("\n");
  // CHECK:      verified: 1
  // CHECK:      ostrel.container sym @Top top_level {
  // CHECK:        %[[A:.+]] = ostrel.port.read %a : !ostrel.portref<in i8>
  // CHECK:        %[[B:.+]] = arith.constant -3 : i8
  // CHECK:        arith.addi %[[A]], %[[B]] : i8
  // CHECK:        arith.xori
  // CHECK:        arith.subi %[[A]], %[[B]] : i8
  // CHECK:        arith.muli %[[A]], %[[B]] : i8
  // CHECK:        arith.andi %[[A]], %[[B]] : i8
  // CHECK:        arith.ori %[[A]], %[[B]] : i8
  // CHECK:        arith.divui %[[A]], %[[B]] : i8
  // CHECK:        arith.remui %[[A]], %[[B]] : i8
  // CHECK:        arith.divsi %[[A]], %[[B]] : i8
  // CHECK:        arith.remsi %[[A]], %[[B]] : i8
  // CHECK:        arith.shli %[[A]], %[[B]] : i8
  // CHECK:        arith.shrui %[[A]], %[[B]] : i8
  // CHECK:        arith.shrsi %[[A]], %[[B]] : i8
  // CHECK:        %[[X:.+]] = arith.xori
  // CHECK:        %[[LT:.+]] = arith.cmpi slt, %[[A]], %[[B]] : i8
  // CHECK:        %[[S:.+]] = arith.select %[[LT]], %[[X]], %[[B]] : i8
  // CHECK:        %[[W:.+]] = arith.extsi %[[S]] : i8 to i16
  // CHECK:        %[[Z:.+]] = arith.extui %[[S]] : i8 to i16
  // CHECK:        %[[SUM:.+]] = arith.addi %[[W]], %[[Z]] : i16
  // CHECK:        %[[N:.+]] = arith.trunci %[[SUM]] : i16 to i8
  // CHECK:        %[[Q:.+]] = quon.reg %[[N]], %clk.val : i8
  // CHECK:        %[[ZERO:.+]] = arith.constant 0 : i8
  // clang-format off
  // CHECK:        %held = quon.reg %[[Q]], %clk.val reset %rst.val, %[[ZERO]] {name = "held"} : i8
  // CHECK:        ostrel.port.write %y, %held : !ostrel.portref<out i8>
  // clang-format on

  size_t bytes = 0;
  printf("exported: %d\n", (int)mlirLogicalResultIsSuccess(ostrelExportVerilog(
                               module, countBytes, &bytes)));
  printf("some Verilog: %d\n", bytes > 0);
  // CHECK: exported: 1
  // CHECK: some Verilog: 1

  // Operands a builder does not take build nothing.
  MlirType index = mlirIndexTypeGet(ctx);
  MlirValue wideB = result0(
      ostrelArithConstantOpCreate(loc, body, mlirIntegerAttrGet(i16, 1)));
  MlirAttribute noAttr = {NULL};
  MlirType noType = {NULL};
  intptr_t before = 0;
  for (MlirOperation op = mlirBlockGetFirstOperation(body);
       !mlirOperationIsNull(op); op = mlirOperationGetNextInBlock(op))
    ++before;
  static const char *const labels[] = {
      "constant of no attribute",
      "constant of an index",
      "constant of a string",
      "constant of a float",
      "binary of two types",
      "binary of clocks",
      "binary of no value",
      "binary outside the enumeration",
      "cmpi of two types",
      "cmpi outside the enumeration",
      "select of an i8 condition",
      "select of two types",
      "extui to a narrower type",
      "extsi to the same type",
      "trunci to a wider type",
      "cast to no type",
      "cast to index",
      "cast outside the enumeration",
      "reg of a clock value",
      "reg clocked by an i1",
      "reg with a reset and no initial value",
      "reg with an initial value and no reset",
      "reg with an i8 reset",
      "reg with an initial value of another type",
  };
  MlirOperation refused[] = {
      ostrelArithConstantOpCreate(loc, body, noAttr),
      ostrelArithConstantOpCreate(loc, body, mlirIntegerAttrGet(index, 1)),
      ostrelArithConstantOpCreate(loc, body, mlirStringAttrGet(ctx, str("1"))),
      ostrelArithConstantOpCreate(
          loc, body, mlirFloatAttrDoubleGet(ctx, mlirF32TypeGet(ctx), 1.0)),
      ostrelArithBinaryOpCreate(loc, body, OstrelArithAddI, a, wideB),
      ostrelArithBinaryOpCreate(loc, body, OstrelArithAndI, clk, clk),
      ostrelArithBinaryOpCreate(loc, body, OstrelArithOrI, a, none),
      ostrelArithBinaryOpCreate(loc, body, (OstrelArithBinaryOp)13, a, b),
      ostrelArithCmpIOpCreate(loc, body, OstrelArithCmpIEq, a, wideB),
      ostrelArithCmpIOpCreate(loc, body, (OstrelArithCmpIPredicate)10, a, b),
      ostrelArithSelectOpCreate(loc, body, a, a, b),
      ostrelArithSelectOpCreate(loc, body, lt, a, wideB),
      ostrelArithCastOpCreate(loc, body, OstrelArithExtUI, wideB, i8),
      ostrelArithCastOpCreate(loc, body, OstrelArithExtSI, a, i8),
      ostrelArithCastOpCreate(loc, body, OstrelArithTruncI, a, i16),
      ostrelArithCastOpCreate(loc, body, OstrelArithTruncI, wideB, noType),
      ostrelArithCastOpCreate(loc, body, OstrelArithExtUI, a, index),
      ostrelArithCastOpCreate(loc, body, (OstrelArithCastOp)3, a, i16),
      quonRegOpCreate(loc, body, clk, clk, none, none, str("")),
      quonRegOpCreate(loc, body, a, rst, none, none, str("")),
      quonRegOpCreate(loc, body, a, clk, rst, none, str("")),
      quonRegOpCreate(loc, body, a, clk, none, b, str("")),
      quonRegOpCreate(loc, body, a, clk, a, b, str("")),
      quonRegOpCreate(loc, body, a, clk, rst, wideB, str("")),
  };
  EXPECT(sizeof(refused) / sizeof(refused[0]) ==
         sizeof(labels) / sizeof(labels[0]));
  for (size_t i = 0; i < sizeof(refused) / sizeof(refused[0]); ++i) {
    EXPECT(mlirOperationIsNull(refused[i]));
    printf("refused: %s\n", labels[i]);
  }
  intptr_t after = 0;
  for (MlirOperation op = mlirBlockGetFirstOperation(body);
       !mlirOperationIsNull(op); op = mlirOperationGetNextInBlock(op))
    ++after;
  printf("built nothing: %d\n", before == after);
  // CHECK: refused: constant of no attribute
  // CHECK: refused: reg with an initial value of another type
  // CHECK: built nothing: 1

  brellInnerSymbolNamespaceDestroy(names);
  mlirModuleDestroy(module);
  mlirContextDestroy(ctx);
  return 0;
}
