//===- ostrel-capi.c - Exercises the C API --------------------------------===//
//
// Loads the dialects through their handles, builds the types and attributes
// (also in a context that only has the dialects registered), follows inner
// references and instances through a design, feeds every kind of entry point
// a handle it cannot use, parses and verifies a design file, reports a
// verification error through a diagnostic handler, builds a design with the
// builders, asks a design index about it and runs passes on it by name,
// asks a netlist who drives and reads the nets of designs whose ports are
// driven twice, and runs design checks by name.
//
//===----------------------------------------------------------------------===//

// RUN: ostrel-capi-test %ostrel_src_root/examples/design.mlir 2>&1 \
// RUN:   | FileCheck %s

#include "brell-c/BrellAttributes.h"
#include "brell-c/InnerSymbolNamespace.h"
#include "ostrel-c/Builders.h"
#include "ostrel-c/DesignIndex.h"
#include "ostrel-c/Dialects.h"
#include "ostrel-c/Netlist.h"
#include "ostrel-c/OstrelAttributes.h"
#include "ostrel-c/OstrelOps.h"
#include "ostrel-c/OstrelTypes.h"
#include "ostrel-c/Passes.h"
#include "ostrel-c/SiblingTypes.h"

#include "mlir-c/BuiltinAttributes.h"
#include "mlir-c/BuiltinTypes.h"
#include "mlir-c/Diagnostics.h"
#include "mlir-c/Dialect/Arith.h"
#include "mlir-c/Dialect/Func.h"
#include "mlir-c/Dialect/MemRef.h"
#include "mlir-c/IR.h"
#include "mlir-c/Interfaces.h"
#include "mlir-c/Pass.h"

#include <stdio.h>
#include <stdlib.h>

#include "CAPITestSupport.h"

static void printType(const char *label, MlirType type) {
  printf("%s: ", label);
  mlirTypePrint(type, printToStdout, NULL);
  printf("\n");
}

static void printAttr(const char *label, MlirAttribute attr) {
  printf("%s: ", label);
  mlirAttributePrint(attr, printToStdout, NULL);
  printf("\n");
}

static bool equals(MlirStringRef text, const char *expected) {
  return mlirStringRefEqual(text, str(expected));
}

static MlirLogicalResult printDiagnostic(MlirDiagnostic diagnostic,
                                         void *userData) {
  (void)userData;
  printf("diagnostic: ");
  mlirDiagnosticPrint(diagnostic, printToStdout, NULL);
  printf("\n");
  return mlirLogicalResultSuccess();
}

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

  ctx = createRegisteredContext();
  printAttr("inner symbol", brellInnerSymAttrGet(ctx, str("clk")));
  // CHECK-NEXT: inner symbol: #brell.inner_sym<@clk>
  mlirContextDestroy(ctx);

  ctx = createRegisteredContext();
  printType("clock", quonClockTypeGet(ctx));
  // CHECK-NEXT: clock: !quon.clock
  mlirContextDestroy(ctx);

  ctx = createRegisteredContext();
  printType("value", tambValueTypeGet(mlirIntegerTypeGet(ctx, 8)));
  // CHECK-NEXT: value: !tamb.value<i8>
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

// CHECK-LABEL: attributes
static void testAttributes(MlirContext ctx) {
  printf("attributes\n");
  MlirAttribute sym = brellInnerSymAttrGet(ctx, str("clk"));
  EXPECT(brellAttributeIsAInnerSymAttr(sym));
  EXPECT(!brellAttributeIsAInnerRefAttr(sym));
  EXPECT(mlirTypeIDEqual(mlirAttributeGetTypeID(sym),
                         brellInnerSymAttrGetTypeID()));
  EXPECT(equals(brellInnerSymAttrGetSymName(sym), "clk"));
  // A symbol on another field only defines no name on field 0.
  MlirAttribute fieldSym =
      mlirAttributeParseGet(ctx, str("#brell.inner_sym<[<@x, 1, public>]>"));
  EXPECT(brellAttributeIsAInnerSymAttr(fieldSym));
  EXPECT(brellInnerSymAttrGetSymName(fieldSym).length == 0);

  // The enumerations, value for value with their printed forms.
  MlirAttribute out = ostrelDirectionAttrGet(ctx, OstrelDirectionOut);
  printAttr("direction", out);
  // CHECK-NEXT: direction: 1 : i32
  EXPECT(ostrelAttributeIsADirectionAttr(out));
  EXPECT(ostrelDirectionAttrGetValue(out) == OstrelDirectionOut);
  MlirAttribute child =
      ostrelPathDirectionAttrGet(ctx, OstrelPathDirectionChild);
  EXPECT(ostrelAttributeIsAPathDirectionAttr(child));
  EXPECT(ostrelPathDirectionAttrGetValue(child) == OstrelPathDirectionChild);
  // An i32 outside the enumeration is no direction.
  EXPECT(!ostrelAttributeIsADirectionAttr(
      mlirIntegerAttrGet(mlirIntegerTypeGet(ctx, 32), 7)));

  MlirType scope = ostrelScopeRefTypeGet(
      ctx, brellInnerRefAttrGet(ctx, str("top"), str("Adder")));
  MlirAttribute step =
      ostrelPathStepAttrGet(ctx, OstrelPathDirectionChild, scope, str("adder"));
  printAttr("step", step);
  // clang-format off
  // CHECK-NEXT: step: #ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>> : !ostrel.scoperef<@top::@Adder>
  // clang-format on
  EXPECT(ostrelAttributeIsAPathStepAttr(step));
  EXPECT(mlirTypeIDEqual(mlirAttributeGetTypeID(step),
                         ostrelPathStepAttrGetTypeID()));
  EXPECT(ostrelPathStepAttrGetDirection(step) == OstrelPathDirectionChild);
  EXPECT(mlirTypeEqual(ostrelPathStepAttrGetType(step), scope));
  EXPECT(equals(ostrelPathStepAttrGetChild(step), "adder"));
  MlirAttribute parsed = mlirAttributeParseGet(
      ctx, str("#ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>>"));
  EXPECT(mlirAttributeEqual(parsed, step));
  MlirAttribute up =
      ostrelPathStepAttrGet(ctx, OstrelPathDirectionParent,
                            ostrelScopeRefTypeGetOpaque(ctx), str(""));
  EXPECT(ostrelPathStepAttrGetChild(up).length == 0);

  // Steps the attribute's rules reject are not made, and nothing is
  // reported: a child step without an instance, a parent step with one, a
  // type that is no scope reference.
  MlirDiagnosticHandlerID id =
      mlirContextAttachDiagnosticHandler(ctx, printDiagnostic, NULL, NULL);
  EXPECT(mlirAttributeIsNull(
      ostrelPathStepAttrGet(ctx, OstrelPathDirectionChild, scope, str(""))));
  EXPECT(mlirAttributeIsNull(
      ostrelPathStepAttrGet(ctx, OstrelPathDirectionParent, scope, str("a"))));
  EXPECT(mlirAttributeIsNull(ostrelPathStepAttrGet(
      ctx, OstrelPathDirectionParent, mlirIntegerTypeGet(ctx, 1), str(""))));
  mlirContextDetachDiagnosticHandler(ctx, id);
  // CHECK-NOT: diagnostic:
}

// CHECK-LABEL: sibling types
static void testSiblingTypes(MlirContext ctx) {
  printf("sibling types\n");
  MlirType clock = quonClockTypeGet(ctx);
  EXPECT(quonTypeIsAClockType(clock));
  EXPECT(mlirTypeIDEqual(mlirTypeGetTypeID(clock), quonClockTypeGetTypeID()));
  EXPECT(mlirTypeEqual(clock, mlirTypeParseGet(ctx, str("!quon.clock"))));
  MlirType i32 = mlirIntegerTypeGet(ctx, 32);
  MlirType value = tambValueTypeGet(i32);
  printType("value", value);
  // CHECK-NEXT: value: !tamb.value<i32>
  EXPECT(tambTypeIsAValueType(value));
  EXPECT(!tambTypeIsAValueType(clock));
  EXPECT(!quonTypeIsAClockType(value));
  EXPECT(mlirTypeIDEqual(mlirTypeGetTypeID(value), tambValueTypeGetTypeID()));
  EXPECT(mlirTypeEqual(tambValueTypeGetInnerType(value), i32));
}

static const char *lookupDesign =
    "ostrel.design @top {\n"
    "  ostrel.class \"adder\" sym @Adder {\n"
    "    %in = ostrel.port.input \"in\" sym @in : i32\n"
    "    ostrel.method @run()  -> () {\n"
    "      ostrel.return\n"
    "    }\n"
    "  }\n"
    "  ostrel.container sym @Regs {}\n"
    "  ostrel.container sym @Core top_level {\n"
    "    %adder = ostrel.instance @adder, <@top::@Adder>\n"
    "    %regs = ostrel.container.instance @regs, <@top::@Regs>\n"
    "  }\n"
    "}\n";

/// The first operation of the first block of `op`'s first region.
static MlirOperation firstChild(MlirOperation op) {
  return mlirBlockGetFirstOperation(
      mlirRegionGetFirstBlock(mlirOperationGetFirstRegion(op)));
}

// CHECK-LABEL: lookups
static void testLookups(MlirContext ctx) {
  printf("lookups\n");
  MlirModule module = mlirModuleCreateParse(ctx, str(lookupDesign));
  EXPECT(!mlirModuleIsNull(module));
  MlirOperation moduleOp = mlirModuleGetOperation(module);
  MlirOperation design = firstChild(moduleOp);

  MlirOperation adder = ostrelDesignOpLookupUnit(design, str("Adder"));
  EXPECT(equals(ostrelOperationGetInnerName(adder), "Adder"));
  MlirOperation core = ostrelDesignOpLookupUnit(design, str("Core"));
  EXPECT(!mlirOperationIsNull(core));
  // A port is no unit; a missing name is nothing.
  EXPECT(mlirOperationIsNull(ostrelDesignOpLookupUnit(design, str("in"))));
  EXPECT(mlirOperationIsNull(ostrelDesignOpLookupUnit(design, str("X"))));

  // What each operation is, through the interfaces' TypeIDs.
  MlirOperation in = firstChild(adder);
  MlirOperation run = mlirOperationGetNextInBlock(in);
  EXPECT(
      mlirOperationImplementsInterface(adder, ostrelScopeOpInterfaceTypeID()));
  EXPECT(mlirOperationImplementsInterface(
      adder, ostrelNamedInnerSymbolInterfaceTypeID()));
  EXPECT(mlirOperationImplementsInterface(in, ostrelPortOpInterfaceTypeID()));
  EXPECT(!mlirOperationImplementsInterface(in, ostrelScopeOpInterfaceTypeID()));
  EXPECT(mlirOperationImplementsInterface(run,
                                          ostrelMethodLikeOpInterfaceTypeID()));
  EXPECT(
      !mlirOperationImplementsInterface(run, ostrelBlockOpInterfaceTypeID()));

  // Inner references resolve through the module.
  MlirOperation found = brellInnerRefAttrLookup(
      moduleOp, brellInnerRefAttrGet(ctx, str("top"), str("in")));
  EXPECT(mlirOperationEqual(found, in));
  EXPECT(mlirOperationIsNull(brellInnerRefAttrLookup(
      moduleOp, brellInnerRefAttrGet(ctx, str("top"), str("missing")))));
  EXPECT(mlirOperationIsNull(brellInnerRefAttrLookup(
      moduleOp, brellInnerRefAttrGet(ctx, str("nodesign"), str("in")))));

  // Instances lead to their units.
  MlirOperation instance = firstChild(core);
  MlirOperation containerInstance = mlirOperationGetNextInBlock(instance);
  EXPECT(mlirOperationEqual(ostrelInstanceOpGetTarget(instance), adder));
  MlirOperation regs = ostrelInstanceOpGetTarget(containerInstance);
  printf("container instance target: %.*s\n",
         (int)ostrelOperationGetInnerName(regs).length,
         ostrelOperationGetInnerName(regs).data);
  // CHECK-NEXT: container instance target: Regs

  // Retargeted at a unit that does not exist, the instance leads nowhere.
  mlirOperationSetInherentAttributeByName(
      instance, str("targetName"),
      brellInnerRefAttrGet(ctx, str("top"), str("Missing")));
  EXPECT(mlirOperationIsNull(ostrelInstanceOpGetTarget(instance)));
  // Detached from the module, its design stands in no namespace.
  mlirOperationRemoveFromParent(design);
  EXPECT(mlirOperationIsNull(ostrelInstanceOpGetTarget(containerInstance)));
  mlirOperationDestroy(design);
  mlirModuleDestroy(module);
}

// Every kind of entry point given what it cannot use: a null handle, a
// handle of another kind, a value outside an enumeration. Nothing crashes;
// each gives a null handle, an empty string or false.
// CHECK-LABEL: bad input
static void testBadInput(MlirContext ctx) {
  printf("bad input\n");
  MlirContext noCtx = {NULL};
  MlirType noType = {NULL};
  MlirAttribute noAttr = {NULL};
  MlirOperation noOp = {NULL};
  MlirType i32 = mlirIntegerTypeGet(ctx, 32);
  MlirAttribute unit = mlirUnitAttrGet(ctx);
  MlirModule module = mlirModuleCreateEmpty(mlirLocationUnknownGet(ctx));
  MlirOperation moduleOp = mlirModuleGetOperation(module);

  // Predicates.
  EXPECT(!ostrelTypeIsAPortRefType(noType));
  EXPECT(!ostrelTypeIsAScopeRefType(noType));
  EXPECT(!ostrelIsOpaqueScopeRefType(noType));
  EXPECT(!quonTypeIsAClockType(noType));
  EXPECT(!tambTypeIsAValueType(noType));
  EXPECT(!brellAttributeIsAInnerRefAttr(noAttr));
  EXPECT(!brellAttributeIsAInnerSymAttr(noAttr));
  EXPECT(!ostrelAttributeIsADirectionAttr(noAttr));
  EXPECT(!ostrelAttributeIsAPathDirectionAttr(noAttr));
  EXPECT(!ostrelAttributeIsAPathStepAttr(noAttr));

  // Constructors: a null context or type, an attribute of another kind, a
  // value outside the enumeration.
  EXPECT(mlirTypeIsNull(ostrelPortRefTypeGet(noType, OstrelDirectionIn)));
  EXPECT(mlirTypeIsNull(ostrelPortRefTypeGet(i32, (OstrelDirection)5)));
  EXPECT(mlirTypeIsNull(ostrelScopeRefTypeGetOpaque(noCtx)));
  EXPECT(mlirTypeIsNull(ostrelScopeRefTypeGet(ctx, unit)));
  EXPECT(mlirTypeIsNull(ostrelScopeRefTypeGet(noCtx, noAttr)));
  EXPECT(mlirTypeIsNull(quonClockTypeGet(noCtx)));
  EXPECT(mlirTypeIsNull(tambValueTypeGet(noType)));
  EXPECT(mlirAttributeIsNull(brellInnerSymAttrGet(noCtx, str("a"))));
  EXPECT(mlirAttributeIsNull(brellInnerSymAttrGet(ctx, str(""))));
  EXPECT(mlirAttributeIsNull(brellInnerRefAttrGet(noCtx, str("a"), str("b"))));
  EXPECT(mlirAttributeIsNull(ostrelDirectionAttrGet(noCtx, OstrelDirectionIn)));
  EXPECT(mlirAttributeIsNull(ostrelDirectionAttrGet(ctx, (OstrelDirection)2)));
  EXPECT(mlirAttributeIsNull(
      ostrelPathDirectionAttrGet(ctx, (OstrelPathDirection)-1)));
  EXPECT(mlirAttributeIsNull(
      ostrelPathStepAttrGet(noCtx, OstrelPathDirectionParent,
                            ostrelScopeRefTypeGetOpaque(ctx), str(""))));
  EXPECT(mlirAttributeIsNull(
      ostrelPathStepAttrGet(ctx, OstrelPathDirectionParent, noType, str(""))));

  // Accessors, on a null handle and on one of another kind.
  EXPECT(mlirTypeIsNull(ostrelPortRefTypeGetPortType(noType)));
  EXPECT(mlirTypeIsNull(ostrelPortRefTypeGetPortType(i32)));
  EXPECT(ostrelPortRefTypeGetDirection(i32) == OstrelDirectionIn);
  EXPECT(mlirAttributeIsNull(ostrelScopeRefTypeGetScopeRef(noType)));
  EXPECT(mlirAttributeIsNull(ostrelScopeRefTypeGetScopeRef(i32)));
  EXPECT(mlirTypeIsNull(tambValueTypeGetInnerType(i32)));
  EXPECT(brellInnerSymAttrGetSymName(noAttr).length == 0);
  EXPECT(brellInnerSymAttrGetSymName(unit).length == 0);
  EXPECT(brellInnerRefAttrGetModuleRef(unit).length == 0);
  EXPECT(brellInnerRefAttrGetName(noAttr).length == 0);
  EXPECT(ostrelDirectionAttrGetValue(unit) == OstrelDirectionIn);
  EXPECT(ostrelPathDirectionAttrGetValue(noAttr) == OstrelPathDirectionParent);
  EXPECT(ostrelPathStepAttrGetDirection(unit) == OstrelPathDirectionParent);
  EXPECT(mlirTypeIsNull(ostrelPathStepAttrGetType(unit)));
  EXPECT(ostrelPathStepAttrGetChild(noAttr).length == 0);

  // Operations: null, of another kind, references that do not resolve.
  EXPECT(ostrelOperationGetInnerName(noOp).length == 0);
  EXPECT(ostrelOperationGetInnerName(moduleOp).length == 0);
  EXPECT(mlirOperationIsNull(ostrelDesignOpLookupUnit(noOp, str("A"))));
  EXPECT(mlirOperationIsNull(ostrelDesignOpLookupUnit(moduleOp, str("A"))));
  EXPECT(mlirOperationIsNull(ostrelInstanceOpGetTarget(noOp)));
  EXPECT(mlirOperationIsNull(ostrelInstanceOpGetTarget(moduleOp)));
  MlirAttribute ref = brellInnerRefAttrGet(ctx, str("top"), str("A"));
  EXPECT(mlirOperationIsNull(brellInnerRefAttrLookup(noOp, ref)));
  EXPECT(mlirOperationIsNull(brellInnerRefAttrLookup(moduleOp, noAttr)));
  EXPECT(mlirOperationIsNull(brellInnerRefAttrLookup(moduleOp, unit)));
  EXPECT(mlirOperationIsNull(brellInnerRefAttrLookup(moduleOp, ref)));

  // Registration into no registry does nothing.
  MlirDialectRegistry noRegistry = {NULL};
  ostrelRegisterAllDialects(noRegistry);
  mlirModuleDestroy(module);
  printf("no crash\n");
  // CHECK-NEXT: no crash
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
  // clang-format off
  // CHECK-NEXT: diagnostic: 'ostrel.instance' op '#brell.inner_ref<@top::@Missing>' does not exist
  // clang-format on
  printf("parsed: %d\n", (int)!mlirModuleIsNull(module));
  // CHECK-NEXT: parsed: 0
  mlirContextDetachDiagnosticHandler(ctx, id);
}

static const char *funcDesign =
    "ostrel.design @top {\n"
    "  ostrel.class sym @A {}\n"
    "}\n"
    "func.func @f() {\n"
    "  %a = ostrel.instance @a, <@top::@A>\n"
    "  return\n"
    "}\n";

// An instance outside every design resolves as the verifier resolves it,
// through the module; a design index finds it without building tables again.
// CHECK-LABEL: instance in a function
static void testInstanceInFunction(MlirContext ctx) {
  printf("instance in a function\n");
  MlirModule module = mlirModuleCreateParse(ctx, str(funcDesign));
  EXPECT(!mlirModuleIsNull(module));
  MlirOperation design = firstChild(mlirModuleGetOperation(module));
  MlirOperation classA = firstChild(design);
  MlirOperation func = mlirOperationGetNextInBlock(design);
  MlirOperation instance = firstChild(func);
  EXPECT(mlirOperationEqual(ostrelInstanceOpGetTarget(instance), classA));
  OstrelDesignIndex index = ostrelDesignIndexCreate(design);
  EXPECT(!ostrelDesignIndexIsNull(index));
  EXPECT(mlirOperationEqual(ostrelDesignIndexGetInstanceTarget(index, instance),
                            classA));
  ostrelDesignIndexDestroy(index);
  mlirModuleDestroy(module);
}

// A scope reference type holds only an inner reference of its own context.
// CHECK-LABEL: scope reference from another context
static void testScopeRefOtherContext(MlirContext ctx) {
  printf("scope reference from another context\n");
  MlirContext other = mlirContextCreate();
  MlirAttribute foreign =
      brellInnerRefAttrGet(other, str("top"), str("Adder"));
  EXPECT(!mlirAttributeIsNull(foreign));
  EXPECT(mlirTypeIsNull(ostrelScopeRefTypeGet(ctx, foreign)));
  EXPECT(!mlirTypeIsNull(ostrelScopeRefTypeGet(other, foreign)));
  mlirContextDestroy(other);
}

/// The first result of `op`.
static MlirValue result0(MlirOperation op) {
  return mlirOperationGetResult(op, 0);
}

// A two-level design built with the builders, checked and printed.
// CHECK-LABEL: builders
static void testBuilders(MlirContext ctx) {
  printf("builders\n");
  MlirLocation loc = mlirLocationUnknownGet(ctx);
  MlirModule module = mlirModuleCreateEmpty(loc);
  MlirBlock top = mlirModuleGetBody(module);
  MlirType i32 = mlirIntegerTypeGet(ctx, 32);

  MlirOperation design = ostrelDesignOpCreate(loc, top, str("top"));
  EXPECT(!mlirOperationIsNull(design));
  // A second design of one name, or a nameless one, is not made.
  EXPECT(mlirOperationIsNull(ostrelDesignOpCreate(loc, top, str("top"))));
  EXPECT(mlirOperationIsNull(ostrelDesignOpCreate(loc, top, str(""))));
  BrellInnerSymbolNamespace names = brellInnerSymbolNamespaceCreate(design);
  EXPECT(!brellInnerSymbolNamespaceIsNull(names));
  MlirBlock body = ostrelOperationGetBodyBlock(design);

  MlirOperation adder =
      ostrelClassOpCreate(names, loc, body, str("Adder"), str("adder"));
  MlirBlock adderBody = ostrelOperationGetBodyBlock(adder);
  MlirOperation in = ostrelPortOpCreate(names, loc, adderBody, str("in"),
                                        OstrelDirectionIn, i32, str("in"));
  // The same inner name in another unit is the same name in the design.
  MlirOperation out =
      ostrelPortOpCreate(names, loc, adderBody,
                         brellInnerSymbolNamespaceNewName(names, str("in")),
                         OstrelDirectionOut, i32, str("in"));
  EXPECT(equals(ostrelOperationGetInnerName(out), "in_0"));
  MlirValue inValue =
      result0(ostrelPortReadOpCreate(loc, adderBody, result0(in)));
  EXPECT(!mlirOperationIsNull(
      ostrelPortWriteOpCreate(loc, adderBody, result0(out), inValue)));
  MlirType fnType = mlirFunctionTypeGet(ctx, 1, &i32, 1, &i32);
  MlirStringRef argName = str("x");
  MlirOperation twice = ostrelMethodOpCreate(names, loc, adderBody,
                                             str("twice"), fnType, 1, &argName);
  MlirBlock twiceBody = ostrelOperationGetBodyBlock(twice);
  MlirValue x = mlirBlockGetArgument(twiceBody, 0);
  EXPECT(!mlirOperationIsNull(ostrelReturnOpCreate(loc, twiceBody, 1, &x)));

  MlirOperation core = ostrelContainerOpCreate(names, loc, body, str("Core"),
                                               true, str(""));
  MlirBlock coreBody = ostrelOperationGetBodyBlock(core);
  MlirOperation instance =
      ostrelInstanceOpCreate(names, loc, coreBody, str("adder"), adder);
  MlirOperation access =
      ostrelGetPortOpCreate(loc, coreBody, result0(instance), in);
  MlirOperation path = ostrelPathOpCreate(loc, coreBody, 1, &instance);
  EXPECT(!mlirOperationIsNull(path));
  MlirOperation wire =
      ostrelInputWireOpCreate(names, loc, coreBody, str("w"), i32, str(""));
  MlirValue wireValue = mlirOperationGetResult(wire, 1);
  EXPECT(!mlirOperationIsNull(
      ostrelPortWriteOpCreate(loc, coreBody, result0(access), wireValue)));
  EXPECT(!mlirOperationIsNull(ostrelOutputWireOpCreate(
      names, loc, coreBody, str("o"), wireValue, str(""))));

  // Names already in the design, empty names and values of the wrong type
  // make nothing.
  intptr_t before = 0;
  for (MlirOperation op = mlirBlockGetFirstOperation(coreBody);
       !mlirOperationIsNull(op); op = mlirOperationGetNextInBlock(op))
    ++before;
  EXPECT(mlirOperationIsNull(
      ostrelInstanceOpCreate(names, loc, coreBody, str("in"), adder)));
  EXPECT(mlirOperationIsNull(
      ostrelInputWireOpCreate(names, loc, coreBody, str(""), i32, str(""))));
  EXPECT(mlirOperationIsNull(ostrelClassOpCreate(names, loc, body,
                                                 str("Adder"), str(""))));
  EXPECT(mlirOperationIsNull(
      ostrelPortWriteOpCreate(loc, coreBody, result0(access), result0(access))));
  EXPECT(mlirOperationIsNull(
      ostrelPortOpCreate(names, loc, coreBody, str("p"), (OstrelDirection)7,
                         i32, str(""))));
  // A class stands only in a design; a method only in a class.
  EXPECT(mlirOperationIsNull(
      ostrelClassOpCreate(names, loc, coreBody, str("C"), str(""))));
  EXPECT(mlirOperationIsNull(ostrelMethodOpCreate(
      names, loc, coreBody, str("m"), fnType, 1, &argName)));
  intptr_t after = 0;
  for (MlirOperation op = mlirBlockGetFirstOperation(coreBody);
       !mlirOperationIsNull(op); op = mlirOperationGetNextInBlock(op))
    ++after;
  EXPECT(before == after);
  // Rejected names stay free for a later definition.
  EXPECT(!brellInnerSymbolNamespaceContains(names, str("p")));
  EXPECT(!brellInnerSymbolNamespaceContains(names, str("C")));

  // A call of a method takes its result types from the signature.
  MlirOperation user =
      ostrelClassOpCreate(names, loc, body, str("User"), str(""));
  MlirBlock userBody = ostrelOperationGetBodyBlock(user);
  MlirOperation run =
      ostrelMethodOpCreate(names, loc, userBody, str("run"), fnType, 1,
                           &argName);
  MlirBlock runBody = ostrelOperationGetBodyBlock(run);
  MlirValue arg = mlirBlockGetArgument(runBody, 0);
  MlirOperation call = ostrelCallOpCreate(loc, runBody, twice, 1, &arg);
  EXPECT(mlirOperationGetNumResults(call) == 1);
  MlirValue callResult = result0(call);
  ostrelReturnOpCreate(loc, runBody, 1, &callResult);
  // Operands that do not match the signature make no call.
  EXPECT(mlirOperationIsNull(ostrelCallOpCreate(loc, runBody, twice, 0, NULL)));
  brellInnerSymbolNamespaceDestroy(names);

  MlirOperation moduleOp = mlirModuleGetOperation(module);
  printf("verified: %d\n", (int)mlirOperationVerify(moduleOp));
  // CHECK-NEXT: verified: 1
  mlirOperationPrint(moduleOp, printToStdout, NULL);
  printf("\n");
  // CHECK-NEXT: module {
  // CHECK-NEXT:   ostrel.design @top {
  // CHECK-NEXT:     ostrel.class "adder" sym @Adder {
  // CHECK-NEXT:       %in = ostrel.port.input "in" sym @in : i32
  // CHECK-NEXT:       %in_0 = ostrel.port.output "in" sym @in_0 : i32
  // CHECK-NEXT:       %in.val = ostrel.port.read %in : !ostrel.portref<in i32>
  // CHECK-NEXT:       ostrel.port.write %in_0, %in.val : !ostrel.portref<out i32>
  // CHECK-NEXT:       ostrel.method @twice(%x: i32)  -> i32 {
  // CHECK-NEXT:         ostrel.return %x : i32
  // CHECK-NEXT:       }
  // CHECK-NEXT:     }
  // CHECK-NEXT:     ostrel.container sym @Core top_level {
  // CHECK-NEXT:       %adder = ostrel.instance @adder, <@top::@Adder>
  // clang-format off
  // CHECK-NEXT:       %adder.in.ref = ostrel.get_port %adder, @in : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  // CHECK-NEXT:       %adder_0 = ostrel.path [#ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>> : !ostrel.scoperef<@top::@Adder>]
  // clang-format on
  // CHECK-NEXT:       %w, %w.out = ostrel.wire.input @w : i32
  // CHECK-NEXT:       ostrel.port.write %adder.in.ref, %w.out : !ostrel.portref<in i32>
  // CHECK-NEXT:       %o = ostrel.wire.output @o, %w.out : i32
  // CHECK-NEXT:     }
  // CHECK-NEXT:     ostrel.class sym @User {
  // CHECK-NEXT:       ostrel.method @run(%x: i32)  -> i32 {
  // CHECK-NEXT:         %0 = ostrel.call <@top::@twice>(%x) : (i32) -> i32
  // CHECK-NEXT:         ostrel.return %0 : i32
  // CHECK-NEXT:       }
  // CHECK-NEXT:     }
  // CHECK-NEXT:   }
  // CHECK-NEXT: }
  // CHECK-EMPTY:

  // The index answers by name and counts uses.
  OstrelDesignIndex index = ostrelDesignIndexCreate(design);
  EXPECT(mlirOperationEqual(ostrelDesignIndexLookupUnit(index, str("Adder")),
                            adder));
  EXPECT(mlirOperationIsNull(ostrelDesignIndexLookupUnit(index, str("in"))));
  EXPECT(mlirOperationEqual(ostrelDesignIndexLookup(index, str("in")), in));
  EXPECT(mlirOperationEqual(ostrelDesignIndexGetInstanceTarget(index, instance),
                            adder));
  EXPECT(ostrelDesignIndexGetNumInstancesOf(index, adder) == 1);
  EXPECT(ostrelDesignIndexGetNumPortAccesses(index, in) == 1);
  EXPECT(mlirOperationEqual(ostrelDesignIndexGetDesign(index), design));
  ostrelDesignIndexDestroy(index);

  // Passes run by name once registered.
  ostrelRegisterAllPasses();
  ostrelRegisterAllPasses();
  MlirPassManager pm = mlirPassManagerCreate(ctx);
  MlirLogicalResult parsed = mlirParsePassPipeline(
      mlirPassManagerGetAsOpPassManager(pm),
      str("builtin.module(ostrel-check,canonicalize)"), printToStdout, NULL);
  printf("pipeline parsed: %d\n", (int)mlirLogicalResultIsSuccess(parsed));
  // CHECK-NEXT: pipeline parsed: 1
  MlirLogicalResult ran = mlirPassManagerRunOnOp(pm, moduleOp);
  printf("pipeline ran: %d\n", (int)mlirLogicalResultIsSuccess(ran));
  // CHECK-NEXT: pipeline ran: 1
  mlirPassManagerDestroy(pm);
  mlirModuleDestroy(module);
}

// Builders, the namespace and the index given what they cannot use.
// CHECK-LABEL: builders given bad input
static void testBuildersBadInput(MlirContext ctx) {
  printf("builders given bad input\n");
  MlirOperation noOp = {NULL};
  MlirBlock noBlock = {NULL};
  MlirLocation noLoc = {NULL};
  MlirValue noValue = {NULL};
  MlirType noType = {NULL};
  BrellInnerSymbolNamespace noNames = {NULL};
  OstrelDesignIndex noIndex = {NULL};
  MlirLocation loc = mlirLocationUnknownGet(ctx);
  MlirModule module = mlirModuleCreateEmpty(loc);
  MlirBlock top = mlirModuleGetBody(module);

  EXPECT(brellInnerSymbolNamespaceIsNull(brellInnerSymbolNamespaceCreate(noOp)));
  EXPECT(brellInnerSymbolNamespaceIsNull(
      brellInnerSymbolNamespaceCreate(mlirModuleGetOperation(module))));
  EXPECT(brellInnerSymbolNamespaceNewName(noNames, str("a")).length == 0);
  EXPECT(!brellInnerSymbolNamespaceClaim(noNames, str("a")));
  EXPECT(!brellInnerSymbolNamespaceContains(noNames, str("a")));
  EXPECT(mlirOperationIsNull(brellInnerSymbolNamespaceGetTableOp(noNames)));
  brellInnerSymbolNamespaceDestroy(noNames);

  EXPECT(ostrelDesignIndexIsNull(ostrelDesignIndexCreate(noOp)));
  EXPECT(mlirOperationIsNull(ostrelDesignIndexLookup(noIndex, str("a"))));
  EXPECT(mlirOperationIsNull(ostrelDesignIndexLookupUnit(noIndex, str("a"))));
  EXPECT(mlirOperationIsNull(ostrelDesignIndexGetInstanceTarget(noIndex, noOp)));
  EXPECT(mlirOperationIsNull(ostrelDesignIndexGetDesign(noIndex)));
  EXPECT(ostrelDesignIndexGetNumInstancesOf(noIndex, noOp) == 0);
  EXPECT(ostrelDesignIndexGetNumPortAccesses(noIndex, noOp) == 0);
  ostrelDesignIndexDestroy(noIndex);

  EXPECT(mlirOperationIsNull(ostrelDesignOpCreate(noLoc, top, str("d"))));
  EXPECT(mlirOperationIsNull(ostrelDesignOpCreate(loc, noBlock, str("d"))));
  MlirOperation design = ostrelDesignOpCreate(loc, top, str("d"));
  MlirOperation other = ostrelDesignOpCreate(loc, top, str("e"));
  BrellInnerSymbolNamespace names = brellInnerSymbolNamespaceCreate(design);
  // "sym" for an empty base, reserved for one definition.
  MlirStringRef fresh = brellInnerSymbolNamespaceNewName(names, str(""));
  EXPECT(equals(fresh, "sym"));
  MlirBlock body = ostrelOperationGetBodyBlock(design);
  // Another design's namespace, or none, names nothing here.
  EXPECT(mlirOperationIsNull(ostrelClassOpCreate(
      names, loc, ostrelOperationGetBodyBlock(other), str("A"), str(""))));
  EXPECT(mlirOperationIsNull(
      ostrelClassOpCreate(noNames, loc, body, str("A"), str(""))));
  MlirOperation unit = ostrelClassOpCreate(names, loc, body, fresh, str(""));
  EXPECT(!mlirOperationIsNull(unit));
  EXPECT(mlirOperationIsNull(
      ostrelClassOpCreate(names, loc, body, fresh, str(""))));
  MlirBlock unitBody = ostrelOperationGetBodyBlock(unit);
  EXPECT(mlirOperationIsNull(ostrelPortOpCreate(
      names, loc, unitBody, str("p"), OstrelDirectionIn, noType, str(""))));
  EXPECT(mlirOperationIsNull(
      ostrelOutputWireOpCreate(names, loc, unitBody, str("o"), noValue,
                               str(""))));
  EXPECT(mlirOperationIsNull(
      ostrelInstanceOpCreate(names, loc, unitBody, str("i"), design)));
  EXPECT(mlirOperationIsNull(ostrelPathOpCreate(loc, unitBody, 0, NULL)));
  EXPECT(mlirOperationIsNull(ostrelPathOpCreate(loc, unitBody, 1, &unit)));
  EXPECT(mlirOperationIsNull(ostrelGetPortOpCreate(loc, unitBody, noValue, unit)));
  EXPECT(mlirOperationIsNull(ostrelPortReadOpCreate(loc, unitBody, noValue)));
  EXPECT(mlirOperationIsNull(
      ostrelPortWriteOpCreate(loc, unitBody, noValue, noValue)));
  EXPECT(mlirOperationIsNull(ostrelMethodOpCreate(
      names, loc, unitBody, str("m"), mlirIntegerTypeGet(ctx, 1), 0, NULL)));
  EXPECT(mlirOperationIsNull(ostrelReturnOpCreate(loc, unitBody, 0, NULL)));
  EXPECT(mlirOperationIsNull(ostrelCallOpCreate(loc, unitBody, unit, 0, NULL)));
  EXPECT(mlirBlockIsNull(ostrelOperationGetBodyBlock(noOp)));
  EXPECT(mlirBlockIsNull(
      ostrelOperationGetBodyBlock(mlirModuleGetOperation(module))));
  // Only the class was made.
  EXPECT(mlirOperationIsNull(mlirBlockGetFirstOperation(unitBody)));
  brellInnerSymbolNamespaceDestroy(names);
  mlirModuleDestroy(module);
}

// Three designs whose nets have every kind of driver and reader. In @meet,
// the input @a of @Mid's instance @leaf is written in @Mid and again from
// @Top through a path of child steps: two drivers where they meet, in @Mid,
// the second being the instance @m the path enters @Mid through (which also
// reads it there, for @Top's read). In @wires, an output wire is driven by
// its operand and written again; an output port and an input wire are
// driven by nothing. In @up, @Child writes and reads a port of its holder
// through a parent step and is placed twice: the holder's net has the two
// placements as drivers and readers.
static const char *netlistDesign =
    "ostrel.design @meet {\n"
    "  ostrel.class sym @Leaf {\n"
    "    %a = ostrel.port.input sym @a : i8 loc(\"Leaf.a\")\n"
    "    %v = ostrel.port.read %a : !ostrel.portref<in i8> loc(\"Leaf.read\")\n"
    "  }\n"
    "  ostrel.class sym @Mid {\n"
    "    %x = arith.constant 0 : i8 loc(\"Mid.x\")\n"
    "    %leaf = ostrel.instance @leaf, <@meet::@Leaf> loc(\"Mid.leaf\")\n"
    "    %leaf.a = ostrel.get_port %leaf, @a : !ostrel.scoperef<@meet::@Leaf>"
    " -> !ostrel.portref<in i8> loc(\"Mid.leaf.a\")\n"
    "    ostrel.port.write %leaf.a, %x : !ostrel.portref<in i8>"
    " loc(\"Mid.write\")\n"
    "  }\n"
    "  ostrel.container sym @Top top_level {\n"
    "    %y = arith.constant 1 : i8\n"
    "    %m = ostrel.instance @m, <@meet::@Mid> loc(\"Top.m\")\n"
    "    %p = ostrel.path ["
    "#ostrel.step<child, @m : !ostrel.scoperef<@meet::@Mid>>,"
    " #ostrel.step<child, @leaf : !ostrel.scoperef<@meet::@Leaf>>]\n"
    "    %p.a = ostrel.get_port %p, @a : !ostrel.scoperef<@meet::@Leaf>"
    " -> !ostrel.portref<in i8> loc(\"Top.m.leaf.a\")\n"
    "    ostrel.port.write %p.a, %y : !ostrel.portref<in i8>"
    " loc(\"Top.write\")\n"
    "    %r = ostrel.port.read %p.a : !ostrel.portref<in i8>"
    " loc(\"Top.read\")\n"
    "  }\n"
    "}\n"
    "ostrel.design @wires {\n"
    "  ostrel.container sym @Unit top_level {\n"
    "    %o = ostrel.port.output sym @o : i8 loc(\"Unit.o\")\n"
    "    %a = arith.constant 0 : i8\n"
    "    %b = arith.constant 1 : i8\n"
    "    %w = ostrel.wire.output @w, %a : i8 loc(\"Unit.w\")\n"
    "    ostrel.port.write %w, %b : !ostrel.portref<out i8>"
    " loc(\"Unit.write\")\n"
    "    %i, %i.out = ostrel.wire.input @i : i8 loc(\"Unit.i\")\n"
    "  }\n"
    "}\n"
    "ostrel.design @up {\n"
    "  ostrel.class sym @Pin {\n"
    "    %a = ostrel.port.input sym @a : i8\n"
    "  }\n"
    "  ostrel.class sym @Child {\n"
    "    %x = arith.constant 0 : i8\n"
    "    %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@up::@Hub>>,"
    " #ostrel.step<child, @pin : !ostrel.scoperef<@up::@Pin>>]\n"
    "    %up.a = ostrel.get_port %up, @a : !ostrel.scoperef<@up::@Pin>"
    " -> !ostrel.portref<in i8> loc(\"Child.up.a\")\n"
    "    ostrel.port.write %up.a, %x : !ostrel.portref<in i8>"
    " loc(\"Child.write\")\n"
    "    %r = ostrel.port.read %up.a : !ostrel.portref<in i8>"
    " loc(\"Child.read\")\n"
    "  }\n"
    "  ostrel.container sym @Hub top_level {\n"
    "    %pin = ostrel.instance @pin, <@up::@Pin> loc(\"Hub.pin\")\n"
    "    %c1 = ostrel.instance @c1, <@up::@Child> loc(\"Hub.c1\")\n"
    "    %c2 = ostrel.instance @c2, <@up::@Child> loc(\"Hub.c2\")\n"
    "    %pin.a = ostrel.get_port %pin, @a : !ostrel.scoperef<@up::@Pin>"
    " -> !ostrel.portref<in i8> loc(\"Hub.pin.a\")\n"
    "    %v = ostrel.port.read %pin.a : !ostrel.portref<in i8>"
    " loc(\"Hub.read\")\n"
    "  }\n"
    "}\n";

struct FindNamed {
  MlirStringRef name;
  MlirOperation found;
};

static MlirWalkResult matchName(MlirOperation op, void *userData) {
  struct FindNamed *find = (struct FindNamed *)userData;
  MlirLocation loc = mlirOperationGetLocation(op);
  if (!mlirLocationIsAName(loc) ||
      !mlirStringRefEqual(mlirIdentifierStr(mlirLocationNameGetName(loc)),
                          find->name))
    return MlirWalkResultAdvance;
  find->found = op;
  return MlirWalkResultInterrupt;
}

/// The operation under `root` whose location is the name `name`.
static MlirOperation findNamed(MlirOperation root, const char *name) {
  struct FindNamed find = {str(name), {NULL}};
  mlirOperationWalk(root, matchName, &find, MlirWalkPreOrder);
  EXPECT(!mlirOperationIsNull(find.found));
  return find.found;
}

/// A location's name, or the location printed.
static void printLocation(MlirLocation loc) {
  if (!mlirLocationIsAName(loc)) {
    mlirLocationPrint(loc, printToStdout, NULL);
    return;
  }
  MlirStringRef name = mlirIdentifierStr(mlirLocationNameGetName(loc));
  fwrite(name.data, 1, name.length, stdout);
}

/// `count` operations printed by `get`, `[a, b]`; each must be there.
static void printEnds(OstrelNetlist netlist, MlirValue ref, intptr_t count,
                      MlirOperation (*get)(OstrelNetlist, MlirValue,
                                           intptr_t)) {
  printf("[");
  for (intptr_t i = 0; i != count; ++i) {
    MlirOperation op = get(netlist, ref, i);
    EXPECT(!mlirOperationIsNull(op));
    if (i)
      printf(", ");
    printLocation(mlirOperationGetLocation(op));
  }
  printf("]");
  EXPECT(mlirOperationIsNull(get(netlist, ref, count)));
  EXPECT(mlirOperationIsNull(get(netlist, ref, -1)));
}

/// Prints a finding and its notes with their severities and locations.
static MlirLogicalResult printFinding(MlirDiagnostic diagnostic,
                                      void *userData) {
  (void)userData;
  static const char *const severities[] = {"error", "warning", "note",
                                           "remark"};
  MlirDiagnosticSeverity severity = mlirDiagnosticGetSeverity(diagnostic);
  printf("%s at ", severities[severity]);
  printLocation(mlirDiagnosticGetLocation(diagnostic));
  printf(": ");
  mlirDiagnosticPrint(diagnostic, printToStdout, NULL);
  printf("\n");
  for (intptr_t i = 0, e = mlirDiagnosticGetNumNotes(diagnostic); i != e; ++i) {
    printf("  ");
    printFinding(mlirDiagnosticGetNote(diagnostic, i), NULL);
  }
  return mlirLogicalResultSuccess();
}

// For each port reference, the net it reaches with its drivers and readers
// (each named by its location); a value that is no port reference reaches
// none.
// CHECK-LABEL: netlist
static void testNetlist(MlirContext ctx) {
  printf("netlist\n");
  MlirModule module = mlirModuleCreateParse(ctx, str(netlistDesign));
  EXPECT(!mlirModuleIsNull(module));
  MlirOperation moduleOp = mlirModuleGetOperation(module);
  EXPECT(mlirOperationVerify(moduleOp));
  OstrelNetlist netlist = ostrelNetlistCreate(moduleOp);
  EXPECT(!ostrelNetlistIsNull(netlist));
  printf("needs routing: %d\n", (int)ostrelNetlistNeedsRouting(netlist));
  // CHECK-NEXT: needs routing: 1

  static const struct {
    const char *op;
    intptr_t result;
  } refs[] = {
      {"Mid.leaf.a", 0}, {"Top.m.leaf.a", 0}, {"Leaf.a", 0},
      {"Unit.w", 0},     {"Unit.o", 0},       {"Unit.i", 0},
      {"Hub.pin.a", 0},  {"Child.up.a", 0},   {"Unit.i", 1},
      {"Mid.x", 0},
  };
  for (size_t i = 0; i < sizeof(refs) / sizeof(refs[0]); ++i) {
    MlirValue ref =
        mlirOperationGetResult(findNamed(moduleOp, refs[i].op), refs[i].result);
    MlirStringRef name = ostrelNetlistGetNetName(netlist, ref);
    printf("%s#%d: net '%.*s', drivers ", refs[i].op, (int)refs[i].result,
           (int)name.length, name.data);
    printEnds(netlist, ref, ostrelNetlistGetNumDrivers(netlist, ref),
              ostrelNetlistGetDriver);
    printf(", readers ");
    printEnds(netlist, ref, ostrelNetlistGetNumReaders(netlist, ref),
              ostrelNetlistGetReader);
    printf("\n");
    // The name is kept: asked again, the same string.
    EXPECT(ostrelNetlistGetNetName(netlist, ref).data == name.data);
  }
  // clang-format off
  // CHECK-NEXT: Mid.leaf.a#0: net '@leaf.a', drivers [Mid.write, Top.m], readers [Top.m]
  // CHECK-NEXT: Top.m.leaf.a#0: net '@m.leaf.a', drivers [Top.write], readers [Top.read]
  // CHECK-NEXT: Leaf.a#0: net '@a', drivers [], readers [Leaf.read]
  // CHECK-NEXT: Unit.w#0: net '@w', drivers [Unit.w, Unit.write], readers []
  // CHECK-NEXT: Unit.o#0: net '@o', drivers [], readers []
  // CHECK-NEXT: Unit.i#0: net '@i', drivers [], readers []
  // CHECK-NEXT: Hub.pin.a#0: net '@pin.a', drivers [Hub.c1, Hub.c2], readers [Hub.read, Hub.c1, Hub.c2]
  // CHECK-NEXT: Child.up.a#0: net '@parent.pin.a', drivers [Child.write], readers [Child.read]
  // CHECK-NEXT: Unit.i#1: net '', drivers [], readers []
  // CHECK-NEXT: Mid.x#0: net '', drivers [], readers []
  // clang-format on
  ostrelNetlistDestroy(netlist);

  // A module without paths needs no routing; anything but a module has no
  // netlist, and a null handle answers nothing.
  MlirModule flat = mlirModuleCreateParse(ctx, str(lookupDesign));
  MlirOperation flatOp = mlirModuleGetOperation(flat);
  netlist = ostrelNetlistCreate(flatOp);
  EXPECT(!ostrelNetlistNeedsRouting(netlist));
  ostrelNetlistDestroy(netlist);
  MlirOperation noOp = {NULL};
  MlirValue noValue = {NULL};
  EXPECT(ostrelNetlistIsNull(ostrelNetlistCreate(noOp)));
  EXPECT(ostrelNetlistIsNull(ostrelNetlistCreate(firstChild(flatOp))));
  OstrelNetlist none = {NULL};
  MlirValue ref = mlirOperationGetResult(findNamed(moduleOp, "Mid.leaf.a"), 0);
  EXPECT(!ostrelNetlistNeedsRouting(none));
  EXPECT(ostrelNetlistGetNumDrivers(none, ref) == 0);
  EXPECT(mlirOperationIsNull(ostrelNetlistGetDriver(none, ref, 0)));
  EXPECT(ostrelNetlistGetNumReaders(none, ref) == 0);
  EXPECT(mlirOperationIsNull(ostrelNetlistGetReader(none, ref, 0)));
  EXPECT(ostrelNetlistGetNetName(none, ref).length == 0);
  netlist = ostrelNetlistCreate(moduleOp);
  EXPECT(ostrelNetlistGetNumDrivers(netlist, noValue) == 0);
  EXPECT(ostrelNetlistGetNetName(netlist, noValue).length == 0);
  // A value of another module reaches no net of this one.
  MlirOperation flatAdder =
      ostrelDesignOpLookupUnit(firstChild(flatOp), str("Adder"));
  MlirValue foreignPort = result0(firstChild(flatAdder));
  EXPECT(ostrelNetlistGetNumReaders(netlist, foreignPort) == 0);
  EXPECT(ostrelNetlistGetNetName(netlist, foreignPort).length == 0);
  ostrelNetlistDestroy(netlist);
  ostrelNetlistDestroy(none);
  mlirModuleDestroy(flat);
  mlirModuleDestroy(module);
}

// The list of checks, one run by name, one that only warns, every check at
// once, and names that are no check's.
// CHECK-LABEL: design checks
static void testDesignChecks(MlirContext ctx) {
  printf("design checks\n");
  intptr_t numChecks = ostrelGetNumDesignChecks();
  for (intptr_t i = 0; i != numChecks; ++i) {
    MlirStringRef name = ostrelGetDesignCheckName(i);
    MlirStringRef summary = ostrelGetDesignCheckSummary(i);
    printf("%.*s (%s): %.*s\n", (int)name.length, name.data,
           ostrelDesignCheckIsError(i) ? "error" : "warning",
           (int)summary.length, summary.data);
  }
  // clang-format off
  // CHECK-NEXT: instantiation-cycles (error): units that instantiate themselves, directly or not
  // CHECK-NEXT: path-steps (error): path steps that do not follow the instance hierarchy
  // CHECK-NEXT: call-signatures (error): calls that do not match the method they name
  // CHECK-NEXT: multiple-drivers (error): ports and wires with several drivers, through instances and paths, inputs driven from inside
  // CHECK-NEXT: undriven-outputs (warning): output ports that nothing writes
  // CHECK-NEXT: unused-units (warning): classes and containers no top-level container uses
  // CHECK-NEXT: undriven-inputs (warning): inputs of instances that nothing drives
  // CHECK-NEXT: outputs-driven-from-outside (error): outputs of instances written from outside them
  // CHECK-NEXT: undriven-wires (warning): input wires that nothing writes
  // CHECK-NEXT: combinational-cycles (error): loops of connections that no register breaks, across instances and paths
  // CHECK-NEXT: call-cycles (error): methods that call themselves, directly or not
  // clang-format on
  EXPECT(ostrelGetDesignCheckName(numChecks).length == 0);
  EXPECT(ostrelGetDesignCheckSummary(-1).length == 0);
  EXPECT(!ostrelDesignCheckIsError(numChecks));

  MlirModule module = mlirModuleCreateParse(ctx, str(netlistDesign));
  MlirOperation moduleOp = mlirModuleGetOperation(module);
  MlirDiagnosticHandlerID id =
      mlirContextAttachDiagnosticHandler(ctx, printFinding, NULL, NULL);
  static const struct {
    const char *label;
    const char *names[2];
    intptr_t numNames;
  } runs[] = {
      {"multiple-drivers", {"multiple-drivers"}, 1},
      {"undriven-outputs", {"undriven-outputs"}, 1},
      {"all", {NULL}, 0},
      {"unknown", {"multiple-drivers", "multiple-driver"}, 2},
      {"empty name", {""}, 1},
  };
  for (size_t i = 0; i < sizeof(runs) / sizeof(runs[0]); ++i) {
    printf("run %s\n", runs[i].label);
    MlirStringRef names[2];
    for (intptr_t j = 0; j != runs[i].numNames; ++j)
      names[j] = str(runs[i].names[j]);
    MlirLogicalResult result =
        ostrelRunDesignChecks(moduleOp, names, runs[i].numNames);
    printf("passed: %d\n", (int)mlirLogicalResultIsSuccess(result));
  }
  // clang-format off
  // CHECK-NEXT: run multiple-drivers
  // CHECK-NEXT: error at Mid.leaf: input port @a of instance @leaf has 2 drivers
  // CHECK-NEXT:   note at Mid.write: driven here
  // CHECK-NEXT:   note at Top.write: driven here, through a path
  // CHECK-NEXT: error at Unit.w: wire @w has 2 drivers
  // CHECK-NEXT:   note at Unit.w: driven here
  // CHECK-NEXT:   note at Unit.write: driven here
  // CHECK-NEXT: error at Hub.pin: input port @a of instance @pin has 2 drivers
  // CHECK-NEXT:   note at Child.write: driven here, through placement @c1
  // CHECK-NEXT:   note at Child.write: driven here, through placement @c2
  // CHECK-NEXT: passed: 0
  // Warnings alone pass.
  // CHECK-NEXT: run undriven-outputs
  // CHECK-NEXT: warning at Unit.o: output port @o is never driven
  // CHECK-NEXT: passed: 1
  // Every check: design by design, within one check by check.
  // CHECK-NEXT: run all
  // CHECK-NEXT: error at Mid.leaf: input port @a of instance @leaf has 2 drivers
  // CHECK-NEXT:   note at Mid.write: driven here
  // CHECK-NEXT:   note at Top.write: driven here, through a path
  // CHECK-NEXT: error at Unit.w: wire @w has 2 drivers
  // CHECK-NEXT:   note at Unit.w: driven here
  // CHECK-NEXT:   note at Unit.write: driven here
  // CHECK-NEXT: warning at Unit.o: output port @o is never driven
  // CHECK-NEXT: warning at Unit.i: wire @i is never driven
  // CHECK-NEXT: error at Hub.pin: input port @a of instance @pin has 2 drivers
  // CHECK-NEXT:   note at Child.write: driven here, through placement @c1
  // CHECK-NEXT:   note at Child.write: driven here, through placement @c2
  // CHECK-NEXT: passed: 0
  // A name that is no check's is reported alone: nothing runs.
  // CHECK-NEXT: run unknown
  // CHECK-NEXT: error at loc(unknown): unknown design check 'multiple-driver'; the checks are instantiation-cycles, {{.*}}, multiple-drivers, {{.*}}
  // CHECK-NEXT: passed: 0
  // CHECK-NEXT: run empty name
  // CHECK-NEXT: error at loc(unknown): unknown design check ''; {{.*}}
  // CHECK-NEXT: passed: 0
  // clang-format on

  // Nothing is reported for what is no module or no list of names.
  MlirOperation noOp = {NULL};
  EXPECT(mlirLogicalResultIsFailure(ostrelRunDesignChecks(noOp, NULL, 0)));
  EXPECT(mlirLogicalResultIsFailure(
      ostrelRunDesignChecks(firstChild(moduleOp), NULL, 0)));
  EXPECT(mlirLogicalResultIsFailure(ostrelRunDesignChecks(moduleOp, NULL, 1)));
  MlirStringRef name = str("multiple-drivers");
  EXPECT(
      mlirLogicalResultIsFailure(ostrelRunDesignChecks(moduleOp, &name, -1)));
  mlirContextDetachDiagnosticHandler(ctx, id);
  printf("refused\n");
  // CHECK-NEXT: refused
  mlirModuleDestroy(module);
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
  testAttributes(ctx);
  testSiblingTypes(ctx);
  testLookups(ctx);
  testBadInput(ctx);
  int status = testExample(ctx, argv[1]);
  testVerificationError(ctx);
  testInstanceInFunction(ctx);
  testScopeRefOtherContext(ctx);
  testBuilders(ctx);
  testBuildersBadInput(ctx);
  testNetlist(ctx);
  testDesignChecks(ctx);
  mlirContextDestroy(ctx);
  return status;
}
