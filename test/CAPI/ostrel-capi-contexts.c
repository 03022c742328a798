//===- ostrel-capi-contexts.c - Handles of another context or module ------===//
//
// Every builder and getter that takes a type, an attribute, an operation or
// a value is given one of another context: each refuses it (a null handle, 0)
// and builds the same thing from handles of its own context. A value of
// another module of the same context is refused as well. The contexts are
// then destroyed in either order, and the IR left in the other one still
// verifies and prints: had a builder kept a foreign handle, the sanitizer
// build (which runs this test too) would report a use after free there.
//
//===----------------------------------------------------------------------===//

// RUN: ostrel-capi-contexts-test 2>&1 | FileCheck %s

#include "brell-c/InnerSymbolNamespace.h"
#include "ostrel-c/Builders.h"
#include "ostrel-c/DesignIndex.h"
#include "ostrel-c/Dialects.h"
#include "ostrel-c/OstrelAttributes.h"
#include "ostrel-c/OstrelTypes.h"
#include "ostrel-c/SiblingTypes.h"

#include "mlir-c/BuiltinAttributes.h"
#include "mlir-c/BuiltinTypes.h"
#include "mlir-c/IR.h"

#include <stdio.h>
#include <stdlib.h>

#include "CAPITestSupport.h"

static MlirValue result0(MlirOperation op) {
  EXPECT(!mlirOperationIsNull(op));
  return mlirOperationGetResult(op, 0);
}

/// A module with one design built with the builders, and the handles the
/// cases below take from it:
///
///   ostrel.design @d {
///     ostrel.class sym @Leaf {
///       %a = ostrel.port.input sym @a : i32          (port, portRef)
///       ostrel.method @m(%x: i32) -> i32 { ... }     (method)
///       ostrel.method @caller(%x: i32) -> i32 { }    (callerBody, callerArg)
///     }
///     ostrel.container sym @Top top_level {
///       %clk = ostrel.port.input sym @clk : !quon.clock
///       %leaf = ostrel.instance @leaf, <@d::@Leaf>   (instance, scope)
///       %leaf.a.ref = ostrel.get_port %leaf, @a      (access)
///       %c = arith.constant 1 : i32                  (value, one)
///       %t = arith.constant true                     (cond)
///       %clk.val = ostrel.port.read %clk             (clock)
///     }
///   }
struct World {
  MlirContext ctx;
  MlirLocation loc;
  MlirModule module;
  BrellInnerSymbolNamespace names;
  MlirType i8, i32, i64, fnType, scopeType;
  MlirAttribute one;
  MlirOperation design, leaf, port, method, top, instance;
  MlirBlock leafBody, topBody, callerBody;
  MlirValue portRef, scope, access, value, cond, clock, callerArg;
};

static MlirContext createContext(void) {
  MlirDialectRegistry registry = mlirDialectRegistryCreate();
  ostrelRegisterAllDialects(registry);
  MlirContext ctx = mlirContextCreateWithRegistry(registry, false);
  mlirDialectRegistryDestroy(registry);
  mlirContextLoadAllAvailableDialects(ctx);
  return ctx;
}

static void buildWorld(struct World *w, MlirContext ctx) {
  w->ctx = ctx;
  w->loc = mlirLocationUnknownGet(ctx);
  w->module = mlirModuleCreateEmpty(w->loc);
  w->i8 = mlirIntegerTypeGet(ctx, 8);
  w->i32 = mlirIntegerTypeGet(ctx, 32);
  w->i64 = mlirIntegerTypeGet(ctx, 64);
  w->fnType = mlirFunctionTypeGet(ctx, 1, &w->i32, 1, &w->i32);
  w->one = mlirIntegerAttrGet(w->i32, 1);
  MlirStringRef x = str("x");

  w->design =
      ostrelDesignOpCreate(w->loc, mlirModuleGetBody(w->module), str("d"));
  w->names = brellInnerSymbolNamespaceCreate(w->design);
  MlirBlock body = ostrelOperationGetBodyBlock(w->design);
  w->leaf = ostrelClassOpCreate(w->names, w->loc, body, str("Leaf"), str(""));
  w->leafBody = ostrelOperationGetBodyBlock(w->leaf);
  w->port = ostrelPortOpCreate(w->names, w->loc, w->leafBody, str("a"),
                               OstrelDirectionIn, w->i32, str(""));
  w->portRef = result0(w->port);
  w->method = ostrelMethodOpCreate(w->names, w->loc, w->leafBody, str("m"),
                                   w->fnType, 1, &x);
  MlirBlock methodBody = ostrelOperationGetBodyBlock(w->method);
  MlirValue arg = mlirBlockGetArgument(methodBody, 0);
  EXPECT(
      !mlirOperationIsNull(ostrelReturnOpCreate(w->loc, methodBody, 1, &arg)));
  w->callerBody = ostrelOperationGetBodyBlock(ostrelMethodOpCreate(
      w->names, w->loc, w->leafBody, str("caller"), w->fnType, 1, &x));
  w->callerArg = mlirBlockGetArgument(w->callerBody, 0);

  w->top = ostrelContainerOpCreate(w->names, w->loc, body, str("Top"), true,
                                   str(""));
  w->topBody = ostrelOperationGetBodyBlock(w->top);
  MlirOperation clk =
      ostrelPortOpCreate(w->names, w->loc, w->topBody, str("clk"),
                         OstrelDirectionIn, quonClockTypeGet(ctx), str(""));
  w->instance = ostrelInstanceOpCreate(w->names, w->loc, w->topBody,
                                       str("leaf"), w->leaf);
  w->scope = result0(w->instance);
  w->scopeType = mlirValueGetType(w->scope);
  w->access =
      result0(ostrelGetPortOpCreate(w->loc, w->topBody, w->scope, w->port));
  w->value = result0(ostrelArithConstantOpCreate(w->loc, w->topBody, w->one));
  w->cond = result0(ostrelArithConstantOpCreate(
      w->loc, w->topBody, mlirIntegerAttrGet(mlirIntegerTypeGet(ctx, 1), 1)));
  w->clock = result0(ostrelPortReadOpCreate(w->loc, w->topBody, result0(clk)));
}

static void destroyWorld(struct World *w) {
  brellInnerSymbolNamespaceDestroy(w->names);
  mlirModuleDestroy(w->module);
}

/// A fresh inner name for one builder of `home`.
static MlirStringRef fresh(struct World *home, const char *base) {
  return brellInnerSymbolNamespaceNewName(home->names, str(base));
}

// Each case builds one operation in `home` from handles of `from` (and of
// `home` where it takes two); given `from == home` it builds valid IR.

static MlirOperation portOfType(struct World *home, struct World *from) {
  return ostrelPortOpCreate(home->names, home->loc, home->leafBody,
                            fresh(home, "p"), OstrelDirectionIn, from->i32,
                            str(""));
}
static MlirOperation wireOfType(struct World *home, struct World *from) {
  return ostrelInputWireOpCreate(home->names, home->loc, home->topBody,
                                 fresh(home, "w"), from->i32, str(""));
}
static MlirOperation wireOfValue(struct World *home, struct World *from) {
  return ostrelOutputWireOpCreate(home->names, home->loc, home->topBody,
                                  fresh(home, "o"), from->value, str(""));
}
static MlirOperation methodOfType(struct World *home, struct World *from) {
  MlirStringRef x = str("x");
  MlirOperation method =
      ostrelMethodOpCreate(home->names, home->loc, home->leafBody,
                           fresh(home, "n"), from->fnType, 1, &x);
  if (!mlirOperationIsNull(method)) {
    MlirBlock body = ostrelOperationGetBodyBlock(method);
    MlirValue arg = mlirBlockGetArgument(body, 0);
    EXPECT(
        !mlirOperationIsNull(ostrelReturnOpCreate(home->loc, body, 1, &arg)));
  }
  return method;
}
static MlirOperation instanceOfUnit(struct World *home, struct World *from) {
  return ostrelInstanceOpCreate(home->names, home->loc, home->topBody,
                                fresh(home, "i"), from->leaf);
}
static MlirOperation pathOfInstance(struct World *home, struct World *from) {
  return ostrelPathOpCreate(home->loc, home->topBody, 1, &from->instance);
}
static MlirOperation getPortOfScope(struct World *home, struct World *from) {
  return ostrelGetPortOpCreate(home->loc, home->topBody, from->scope,
                               home->port);
}
static MlirOperation getPortOfPort(struct World *home, struct World *from) {
  return ostrelGetPortOpCreate(home->loc, home->topBody, home->scope,
                               from->port);
}
static MlirOperation readOfRef(struct World *home, struct World *from) {
  return ostrelPortReadOpCreate(home->loc, home->leafBody, from->portRef);
}
static MlirOperation writeOfRef(struct World *home, struct World *from) {
  return ostrelPortWriteOpCreate(home->loc, home->topBody, from->access,
                                 home->value);
}
static MlirOperation writeOfValue(struct World *home, struct World *from) {
  return ostrelPortWriteOpCreate(home->loc, home->topBody, home->access,
                                 from->value);
}
static MlirOperation callOfMethod(struct World *home, struct World *from) {
  return ostrelCallOpCreate(home->loc, home->callerBody, from->method, 1,
                            &home->callerArg);
}
static MlirOperation callOfOperand(struct World *home, struct World *from) {
  return ostrelCallOpCreate(home->loc, home->callerBody, home->method, 1,
                            &from->callerArg);
}
// Last of the caller's body: its terminator.
static MlirOperation returnOfValue(struct World *home, struct World *from) {
  return ostrelReturnOpCreate(home->loc, home->callerBody, 1, &from->callerArg);
}
static MlirOperation constantOfAttr(struct World *home, struct World *from) {
  return ostrelArithConstantOpCreate(home->loc, home->topBody, from->one);
}
static MlirOperation addOfValue(struct World *home, struct World *from) {
  return ostrelArithBinaryOpCreate(home->loc, home->topBody, OstrelArithAddI,
                                   home->value, from->value);
}
static MlirOperation cmpOfValues(struct World *home, struct World *from) {
  return ostrelArithCmpIOpCreate(home->loc, home->topBody, OstrelArithCmpIUlt,
                                 from->value, from->value);
}
static MlirOperation selectOfCondition(struct World *home, struct World *from) {
  return ostrelArithSelectOpCreate(home->loc, home->topBody, from->cond,
                                   home->value, home->value);
}
static MlirOperation extendToType(struct World *home, struct World *from) {
  return ostrelArithCastOpCreate(home->loc, home->topBody, OstrelArithExtUI,
                                 home->value, from->i64);
}
static MlirOperation truncateValue(struct World *home, struct World *from) {
  return ostrelArithCastOpCreate(home->loc, home->topBody, OstrelArithTruncI,
                                 from->value, home->i8);
}
static MlirOperation regOfClock(struct World *home, struct World *from) {
  return quonRegOpCreate(home->loc, home->topBody, home->value, from->clock,
                         (MlirValue){NULL}, (MlirValue){NULL}, str(""));
}
static MlirOperation regOfReset(struct World *home, struct World *from) {
  return quonRegOpCreate(home->loc, home->topBody, home->value, home->clock,
                         from->cond, home->value, str("r"));
}
static MlirOperation regOfInit(struct World *home, struct World *from) {
  return quonRegOpCreate(home->loc, home->topBody, home->value, home->clock,
                         home->cond, from->value, str("s"));
}

static const struct {
  const char *what;
  MlirOperation (*build)(struct World *home, struct World *from);
  /// Whether the handle taken from `from` is a value, which must also stand
  /// in `home`'s module.
  bool isValue;
} cases[] = {
    {"port of a type", portOfType, false},
    {"input wire of a type", wireOfType, false},
    {"output wire of a value", wireOfValue, true},
    {"method of a function type", methodOfType, false},
    {"instance of a unit", instanceOfUnit, false},
    {"path through an instance", pathOfInstance, false},
    {"get_port through a scope", getPortOfScope, true},
    {"get_port of a port", getPortOfPort, false},
    {"read of a reference", readOfRef, true},
    {"write through a reference", writeOfRef, true},
    {"write of a value", writeOfValue, true},
    {"call of a method", callOfMethod, false},
    {"call with an operand", callOfOperand, true},
    {"return of a value", returnOfValue, true},
    {"constant of an attribute", constantOfAttr, false},
    {"addi of a value", addOfValue, true},
    {"cmpi of values", cmpOfValues, true},
    {"select of a condition", selectOfCondition, true},
    {"extui to a type", extendToType, false},
    {"trunci of a value", truncateValue, true},
    {"reg of a clock", regOfClock, true},
    {"reg with a reset", regOfReset, true},
    {"reg with an initial value", regOfInit, true},
};
static const size_t numCases = sizeof(cases) / sizeof(cases[0]);

/// The number of operations in `block`.
static int countOps(MlirBlock block) {
  int count = 0;
  for (MlirOperation op = mlirBlockGetFirstOperation(block);
       !mlirOperationIsNull(op); op = mlirOperationGetNextInBlock(op))
    ++count;
  return count;
}

/// The total of the operations in the blocks the cases build in.
static int countBuilt(struct World *w) {
  return countOps(w->leafBody) + countOps(w->topBody) + countOps(w->callerBody);
}

/// Every case given `away`'s handles (and, for values, `twin`'s, of another
/// module in `home`'s context) builds nothing; then given `home`'s own, each
/// builds its operation.
static void refuseForeign(struct World *home, struct World *away,
                          struct World *twin, bool print) {
  int before = countBuilt(home);
  for (size_t i = 0; i != numCases; ++i) {
    EXPECT(mlirOperationIsNull(cases[i].build(home, away)));
    if (twin)
      EXPECT(!cases[i].isValue ||
             mlirOperationIsNull(cases[i].build(home, twin)));
    if (print)
      printf("refused: %s\n", cases[i].what);
  }
  EXPECT(countBuilt(home) == before);
  for (size_t i = 0; i != numCases; ++i)
    EXPECT(!mlirOperationIsNull(cases[i].build(home, home)));
  EXPECT(countBuilt(home) == before + (int)numCases);

  // A path step holds only a scope type of its own context.
  EXPECT(mlirAttributeIsNull(ostrelPathStepAttrGet(
      home->ctx, OstrelPathDirectionChild, away->scopeType, str("leaf"))));
  EXPECT(!mlirAttributeIsNull(ostrelPathStepAttrGet(
      home->ctx, OstrelPathDirectionChild, home->scopeType, str("leaf"))));

  // The design index answers nothing about another context's operations.
  OstrelDesignIndex index = ostrelDesignIndexCreate(home->design);
  EXPECT(ostrelDesignIndexGetNumInstancesOf(index, away->leaf) == 0);
  EXPECT(ostrelDesignIndexGetNumInstancesOf(index, home->leaf) > 0);
  EXPECT(ostrelDesignIndexGetNumPortAccesses(index, away->port) == 0);
  EXPECT(ostrelDesignIndexGetNumPortAccesses(index, home->port) > 0);
  EXPECT(mlirOperationIsNull(
      ostrelDesignIndexGetInstanceTarget(index, away->instance)));
  EXPECT(mlirOperationEqual(
      ostrelDesignIndexGetInstanceTarget(index, home->instance), home->leaf));
  ostrelDesignIndexDestroy(index);

  // A block of another context than the location is nowhere to build.
  EXPECT(mlirOperationIsNull(
      ostrelArithConstantOpCreate(away->loc, home->topBody, away->one)));
  EXPECT(mlirOperationIsNull(ostrelDesignOpCreate(
      away->loc, mlirModuleGetBody(home->module), str("e"))));
}

/// The IR of `w`, after the other context is gone: it verifies and prints.
static void checkSurvivor(const char *label, struct World *w) {
  MlirOperation op = mlirModuleGetOperation(w->module);
  printf("%s verified: %d\n", label, (int)mlirOperationVerify(op));
  mlirOperationPrint(op, printToStdout, NULL);
  printf("\n");
}

int main(void) {
  // CHECK-LABEL: the first context destroyed first
  printf("the first context destroyed first\n");
  {
    MlirContext a = createContext(), b = createContext();
    struct World home, twin, away;
    buildWorld(&home, a);
    buildWorld(&twin, a);
    buildWorld(&away, b);
    refuseForeign(&home, &away, &twin, true);
    refuseForeign(&twin, &away, &home, false);
    refuseForeign(&away, &home, NULL, false);
    // CHECK: refused: port of a type
    // CHECK: refused: reg with an initial value
    destroyWorld(&home);
    destroyWorld(&twin);
    mlirContextDestroy(a);
    checkSurvivor("second", &away);
    // CHECK:      second verified: 1
    // CHECK:        ostrel.container sym @Top top_level {
    // CHECK:          quon.reg %c1_i32, %clk.val : i32
    // clang-format off
    // CHECK-NEXT:       %r = quon.reg %c1_i32, %clk.val reset %true, %c1_i32 {name = "r"} : i32
    // clang-format on
    destroyWorld(&away);
    mlirContextDestroy(b);
  }

  // CHECK-LABEL: the second context destroyed first
  printf("the second context destroyed first\n");
  {
    MlirContext a = createContext(), b = createContext();
    struct World home, twin, away;
    buildWorld(&home, a);
    buildWorld(&twin, a);
    buildWorld(&away, b);
    refuseForeign(&home, &away, &twin, false);
    refuseForeign(&twin, &away, &home, false);
    refuseForeign(&away, &home, NULL, false);
    destroyWorld(&away);
    mlirContextDestroy(b);
    checkSurvivor("first", &home);
    // CHECK:      first verified: 1
    // CHECK:        ostrel.class sym @Leaf {
    // CHECK:          ostrel.method @caller(%x: i32)  -> i32 {
    // CHECK-NEXT:       ostrel.call <@d::@m>(%x) : (i32) -> i32
    // CHECK-NEXT:       ostrel.call <@d::@m>(%x) : (i32) -> i32
    // CHECK-NEXT:       ostrel.return %x : i32
    // Modules of one context go in either order too.
    destroyWorld(&home);
    checkSurvivor("twin", &twin);
    // CHECK: twin verified: 1
    destroyWorld(&twin);
    mlirContextDestroy(a);
  }
  return 0;
}
