//===- ostrel-capi.c - Exercises the C API --------------------------------===//
//
// Loads the dialects through their handles, builds the reference types (also
// in a context that only has the dialects registered), parses and verifies a
// design file, and reports a verification error through a diagnostic
// handler.
//
//===----------------------------------------------------------------------===//

// RUN: ostrel-capi-test %ostrel_src_root/examples/design.mlir 2>&1 \
// RUN:   | FileCheck %s

#include "brell-c/BrellAttributes.h"
#include "ostrel-c/Dialects.h"
#include "ostrel-c/OstrelTypes.h"

#include "mlir-c/BuiltinTypes.h"
#include "mlir-c/Diagnostics.h"
#include "mlir-c/Dialect/Arith.h"
#include "mlir-c/Dialect/Func.h"
#include "mlir-c/Dialect/MemRef.h"
#include "mlir-c/IR.h"

#include <stdio.h>
#include <stdlib.h>

static void printToStdout(MlirStringRef text, void *userData) {
  (void)userData;
  fwrite(text.data, 1, text.length, stdout);
}

static void printType(const char *label, MlirType type) {
  printf("%s: ", label);
  mlirTypePrint(type, printToStdout, NULL);
  printf("\n");
}

static MlirLogicalResult printDiagnostic(MlirDiagnostic diagnostic,
                                         void *userData) {
  (void)userData;
  printf("diagnostic: ");
  mlirDiagnosticPrint(diagnostic, printToStdout, NULL);
  printf("\n");
  return mlirLogicalResultSuccess();
}

#define EXPECT(cond)                                                           \
  do {                                                                         \
    if (!(cond)) {                                                             \
      fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #cond);      \
      exit(1);                                                                 \
    }                                                                          \
  } while (0)

// CHECK-LABEL: dialects
static void testDialects(void) {
  printf("dialects\n");
  MlirContext ctx = mlirContextCreate();
  MlirDialectHandle ostrel = mlirGetDialectHandle__ostrel__();
  MlirStringRef ns = mlirDialectHandleGetNamespace(ostrel);
  printf("handle: %.*s\n", (int)ns.length, ns.data);
  // CHECK: handle: ostrel
  mlirDialectHandleLoadDialect(ostrel, ctx);
  // The ostrel dialect brings quon and brell along.
  EXPECT(!mlirDialectIsNull(mlirContextGetOrLoadDialect(
      ctx, mlirStringRefCreateFromCString("quon"))));
  MlirDialectHandle siblings[] = {
      mlirGetDialectHandle__brell__(), mlirGetDialectHandle__quon__(),
      mlirGetDialectHandle__tamb__(), mlirGetDialectHandle__pavix__()};
  for (size_t i = 0; i < sizeof(siblings) / sizeof(siblings[0]); ++i) {
    MlirDialect dialect = mlirDialectHandleLoadDialect(siblings[i], ctx);
    MlirStringRef name = mlirDialectGetNamespace(dialect);
    printf("loaded: %.*s\n", (int)name.length, name.data);
  }
  // CHECK-NEXT: loaded: brell
  // CHECK-NEXT: loaded: quon
  // CHECK-NEXT: loaded: tamb
  // CHECK-NEXT: loaded: pavix
  // builtin, ostrel, quon, brell, tamb, pavix.
  printf("loaded dialects: %d\n", (int)mlirContextGetNumLoadedDialects(ctx));
  // CHECK-NEXT: loaded dialects: 6
  mlirContextDestroy(ctx);
}

/// A context in which all five dialects are registered and none is loaded.
static MlirContext createRegisteredContext(void) {
  MlirDialectRegistry registry = mlirDialectRegistryCreate();
  ostrelRegisterAllDialects(registry);
  MlirContext ctx = mlirContextCreateWithRegistry(registry, false);
  mlirDialectRegistryDestroy(registry);
  return ctx;
}

// Each constructor loads its dialect into a context that has it registered
// only; the ostrel dialect brings quon and brell along.
// CHECK-LABEL: registered, not loaded
static void testRegisteredNotLoaded(void) {
  printf("registered, not loaded\n");
  MlirContext ctx = createRegisteredContext();
  printf("loaded dialects: %d\n", (int)mlirContextGetNumLoadedDialects(ctx));
  // CHECK-NEXT: loaded dialects: 1
  printType("port", ostrelPortRefTypeGet(mlirIntegerTypeGet(ctx, 32),
                                         OstrelDirectionIn));
  // CHECK-NEXT: port: !ostrel.portref<in i32>
  printf("loaded dialects: %d\n", (int)mlirContextGetNumLoadedDialects(ctx));
  // CHECK-NEXT: loaded dialects: 4
  mlirContextDestroy(ctx);

  ctx = createRegisteredContext();
  printType("opaque", ostrelScopeRefTypeGetOpaque(ctx));
  // CHECK-NEXT: opaque: !ostrel.scoperef
  mlirContextDestroy(ctx);

  ctx = createRegisteredContext();
  MlirAttribute ref =
      brellInnerRefAttrGet(ctx, mlirStringRefCreateFromCString("top"),
                           mlirStringRefCreateFromCString("A"));
  printf("brell only: %d\n", (int)mlirContextGetNumLoadedDialects(ctx));
  // CHECK-NEXT: brell only: 2
  printType("named", ostrelScopeRefTypeGet(ctx, ref));
  // CHECK-NEXT: named: !ostrel.scoperef<@top::@A>
  mlirContextDestroy(ctx);
}

// CHECK-LABEL: port references
static void testPortRefType(MlirContext ctx) {
  printf("port references\n");
  MlirType i32 = mlirIntegerTypeGet(ctx, 32);
  MlirType in = ostrelPortRefTypeGet(i32, OstrelDirectionIn);
  printType("built", in);
  // CHECK: built: !ostrel.portref<in i32>
  EXPECT(ostrelTypeIsAPortRefType(in));
  EXPECT(!ostrelTypeIsAScopeRefType(in));
  EXPECT(!ostrelTypeIsAPortRefType(i32));
  EXPECT(mlirTypeEqual(ostrelPortRefTypeGetPortType(in), i32));
  EXPECT(ostrelPortRefTypeGetDirection(in) == OstrelDirectionIn);
  EXPECT(mlirTypeIDEqual(mlirTypeGetTypeID(in), ostrelPortRefTypeGetTypeID()));

  MlirType out =
      ostrelPortRefTypeGet(mlirIntegerTypeGet(ctx, 1), OstrelDirectionOut);
  EXPECT(ostrelPortRefTypeGetDirection(out) == OstrelDirectionOut);
  // Built and parsed types are the same uniqued type.
  MlirType parsed = mlirTypeParseGet(
      ctx, mlirStringRefCreateFromCString("!ostrel.portref<out i1>"));
  EXPECT(mlirTypeEqual(parsed, out));
  printType("parsed", parsed);
  // CHECK-NEXT: parsed: !ostrel.portref<out i1>
}

// CHECK-LABEL: scope references
static void testScopeRefType(MlirContext ctx) {
  printf("scope references\n");
  MlirType opaque = ostrelScopeRefTypeGetOpaque(ctx);
  printType("opaque", opaque);
  // CHECK: opaque: !ostrel.scoperef
  EXPECT(ostrelTypeIsAScopeRefType(opaque));
  EXPECT(ostrelIsOpaqueScopeRefType(opaque));
  EXPECT(mlirAttributeIsNull(ostrelScopeRefTypeGetScopeRef(opaque)));
  MlirAttribute noRef = {NULL};
  EXPECT(mlirTypeEqual(ostrelScopeRefTypeGet(ctx, noRef), opaque));

  MlirAttribute ref =
      brellInnerRefAttrGet(ctx, mlirStringRefCreateFromCString("top"),
                           mlirStringRefCreateFromCString("Adder"));
  EXPECT(brellAttributeIsAInnerRefAttr(ref));
  EXPECT(mlirTypeIDEqual(mlirAttributeGetTypeID(ref),
                         brellInnerRefAttrGetTypeID()));
  MlirType named = ostrelScopeRefTypeGet(ctx, ref);
  printType("named", named);
  // CHECK-NEXT: named: !ostrel.scoperef<@top::@Adder>
  EXPECT(ostrelTypeIsAScopeRefType(named));
  EXPECT(!ostrelIsOpaqueScopeRefType(named));
  EXPECT(
      mlirTypeIDEqual(mlirTypeGetTypeID(named), ostrelScopeRefTypeGetTypeID()));
  MlirAttribute back = ostrelScopeRefTypeGetScopeRef(named);
  EXPECT(mlirAttributeEqual(back, ref));
  EXPECT(mlirStringRefEqual(brellInnerRefAttrGetModuleRef(back),
                            mlirStringRefCreateFromCString("top")));
  EXPECT(mlirStringRefEqual(brellInnerRefAttrGetName(back),
                            mlirStringRefCreateFromCString("Adder")));
  // A reference with an empty part has no textual form: none is made.
  EXPECT(mlirAttributeIsNull(
      brellInnerRefAttrGet(ctx, mlirStringRefCreateFromCString(""),
                           mlirStringRefCreateFromCString("Adder"))));
  EXPECT(mlirAttributeIsNull(
      brellInnerRefAttrGet(ctx, mlirStringRefCreateFromCString("top"),
                           mlirStringRefCreateFromCString(""))));
  // Only the opaque scope reference is opaque.
  EXPECT(!ostrelIsOpaqueScopeRefType(mlirIntegerTypeGet(ctx, 32)));
}

// CHECK-LABEL: example
static int testExample(MlirContext ctx, const char *path) {
  printf("example\n");
  MlirModule module =
      mlirModuleCreateParseFromFile(ctx, mlirStringRefCreateFromCString(path));
  if (mlirModuleIsNull(module)) {
    fprintf(stderr, "cannot parse %s\n", path);
    return 1;
  }
  MlirOperation op = mlirModuleGetOperation(module);
  printf("verified: %d\n", (int)mlirOperationVerify(op));
  // CHECK-NEXT: verified: 1
  mlirOperationPrint(op, printToStdout, NULL);
  printf("\n");
  // CHECK: ostrel.design @top
  mlirModuleDestroy(module);
  return 0;
}

// CHECK-LABEL: verification error
static void testVerificationError(MlirContext ctx) {
  printf("verification error\n");
  MlirDiagnosticHandlerID id =
      mlirContextAttachDiagnosticHandler(ctx, printDiagnostic, NULL, NULL);
  MlirModule module = mlirModuleCreateParse(
      ctx, mlirStringRefCreateFromCString(
               "ostrel.design @top {\n"
               "  ostrel.class sym @A {\n"
               "    %b = ostrel.instance @b, <@top::@Missing>\n"
               "  }\n"
               "}\n"));
  // CHECK-NEXT: diagnostic: 'ostrel.instance' op
  // '#brell.inner_ref<@top::@Missing>' does not exist
  printf("parsed: %d\n", (int)!mlirModuleIsNull(module));
  // CHECK-NEXT: parsed: 0
  mlirContextDetachDiagnosticHandler(ctx, id);
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <design.mlir>\n", argv[0]);
    return 2;
  }
  testDialects();
  testRegisteredNotLoaded();

  // The example also computes with arith and keeps variables in memrefs.
  MlirDialectRegistry registry = mlirDialectRegistryCreate();
  ostrelRegisterAllDialects(registry);
  mlirDialectHandleInsertDialect(mlirGetDialectHandle__arith__(), registry);
  mlirDialectHandleInsertDialect(mlirGetDialectHandle__func__(), registry);
  mlirDialectHandleInsertDialect(mlirGetDialectHandle__memref__(), registry);
  MlirContext ctx = mlirContextCreateWithRegistry(registry, false);
  mlirDialectRegistryDestroy(registry);
  mlirContextLoadAllAvailableDialects(ctx);

  testPortRefType(ctx);
  testScopeRefType(ctx);
  int status = testExample(ctx, argv[1]);
  testVerificationError(ctx);
  mlirContextDestroy(ctx);
  return status;
}
