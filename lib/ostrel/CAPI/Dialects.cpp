//===- Dialects.cpp - C API: dialect registration -------------------------===//

#include "ostrel-c/Dialects.h"

#include "ostrel/IR/OstrelDialect.h"
#include "ostrel/InitAllDialects.h"
#include "pavix/PavixDialect.h"
#include "quon/QuonDialect.h"
#include "tamb/TambDialect.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Registration.h"

// Gives C hosts a handle function for each of four dialects, generated by MLIR's registration
// macro, and one call that fills a whole registry.
MLIR_DEFINE_CAPI_DIALECT_REGISTRATION(Ostrel, ostrel,
                                      vantric::ostrel::OstrelDialect)
MLIR_DEFINE_CAPI_DIALECT_REGISTRATION(Quon, quon, vantric::quon::QuonDialect)
MLIR_DEFINE_CAPI_DIALECT_REGISTRATION(Tamb, tamb, vantric::tamb::TambDialect)
MLIR_DEFINE_CAPI_DIALECT_REGISTRATION(Pavix, pavix,
                                      vantric::pavix::PavixDialect)

void ostrelRegisterAllDialects(MlirDialectRegistry registry) {
  // A null registry is ignored, because the unwrapped pointer is dereferenced to form the
  // reference passed on.
  if (!mlirDialectRegistryIsNull(registry))
    vantric::ostrel::registerOstrelDialects(*unwrap(registry));
}
