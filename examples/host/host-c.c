//===- host-c.c - A C host using the installed ostrel C API ---------------===//
//
// Loads the dialects through their handles, builds a port reference and a
// scope reference, and prints them.
//
//===----------------------------------------------------------------------===//

#include "brell-c/BrellAttributes.h"
#include "ostrel-c/Dialects.h"
#include "ostrel-c/OstrelTypes.h"

#include "mlir-c/BuiltinTypes.h"
#include "mlir-c/IR.h"

#include <stdio.h>

static void printToStdout(MlirStringRef text, void *userData) {
  (void)userData;
  fwrite(text.data, 1, text.length, stdout);
}

int main(void) {
  MlirContext ctx = mlirContextCreate();
  mlirDialectHandleLoadDialect(mlirGetDialectHandle__ostrel__(), ctx);

  MlirType port =
      ostrelPortRefTypeGet(mlirIntegerTypeGet(ctx, 8), OstrelDirectionOut);
  MlirType scope = ostrelScopeRefTypeGet(
      ctx, brellInnerRefAttrGet(ctx, mlirStringRefCreateFromCString("host"),
                                mlirStringRefCreateFromCString("Adder")));
  printf("port: ");
  mlirTypePrint(port, printToStdout, NULL);
  printf("\nscope: ");
  mlirTypePrint(scope, printToStdout, NULL);
  printf("\n");

  int ok = ostrelTypeIsAPortRefType(port) && ostrelTypeIsAScopeRefType(scope) &&
           !ostrelIsOpaqueScopeRefType(scope);
  mlirContextDestroy(ctx);
  return ok ? 0 : 1;
}
