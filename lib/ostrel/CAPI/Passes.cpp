//===- Passes.cpp - C API: pass registration ------------------------------===//

#include "ostrel-c/Passes.h"

#include "ostrel/Transforms/Passes.h"

#include "mlir/Transforms/Passes.h"

void ostrelRegisterAllPasses() {
  // The registry is global; registering once keeps concurrent callers from
  // racing on it.
  static const bool registered = [] {
    vantric::ostrel::registerOstrelPasses();
    mlir::registerTransformsPasses();
    return true;
  }();
  (void)registered;
}
