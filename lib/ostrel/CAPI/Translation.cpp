//===- Translation.cpp - C API: export to Verilog -------------------------===//

#include "ostrel-c/Translation.h"

#include "ostrel/Target/ExportVerilog.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"
#include "mlir/CAPI/Utils.h"

MlirLogicalResult ostrelExportVerilog(MlirModule module,
                                      MlirStringCallback callback,
                                      void *userData) {
  if (mlirModuleIsNull(module) || !callback)
    return mlirLogicalResultFailure();
  mlir::detail::CallbackOstream stream(callback, userData);
  return wrap(vantric::ostrel::exportVerilog(unwrap(module), stream));
}
