//===- Translation.cpp - C API: export to Verilog -------------------------===//

#include "ostrel-c/Translation.h"

#include "ostrel/Target/ExportVerilog.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"
#include "mlir/CAPI/Utils.h"

// Exports a module as Verilog for C callers, either as text pushed through a callback or split for
// a directory. Each entry point tests its arguments first and reports failure before the exporter
// is reached. The variants with options then turn the C struct into the C++ one, copying its
// strings, and the exporter's result is returned as an MLIR logical result. A host can take the
// default options, change some fields and pass the struct back.
MlirLogicalResult ostrelExportVerilog(MlirModule module,
                                      MlirStringCallback callback,
                                      void *userData) {
  if (mlirModuleIsNull(module) || !callback)
    return mlirLogicalResultFailure();
  mlir::detail::CallbackOstream stream(callback, userData);
  return wrap(vantric::ostrel::exportVerilog(unwrap(module), stream));
}

/// Whether `options` is a set of options that can be read.
static bool isReadable(const OstrelExportVerilogOptions *options) {
  // A null array is fine when the count is zero. A negative count, or a positive one without an
  // array, is refused because unwrapOptions indexes the array without checking.
  return options && options->numTopUnits >= 0 &&
         (options->numTopUnits == 0 || options->topUnits);
}

/// The C++ options `options` stand for.
static vantric::ostrel::ExportVerilogOptions
unwrapOptions(const OstrelExportVerilogOptions &options) {
  vantric::ostrel::ExportVerilogOptions result;
  for (intptr_t i = 0; i < options.numTopUnits; ++i)
    result.topUnits.push_back(unwrap(options.topUnits[i]).str());
  result.emitHeader = options.emitHeader;
  // A zero length means unset and keeps the C++ default, so an empty tool name cannot be requested
  // this way; the input name below follows the same rule.
  if (options.toolName.length)
    result.toolName = unwrap(options.toolName).str();
  if (options.inputName.length)
    result.inputName = unwrap(options.inputName).str();
  result.emitDefaultNettype = options.emitDefaultNettype;
  result.stripLocations = options.stripLocations;
  return result;
}

OstrelExportVerilogOptions ostrelExportVerilogOptionsGetDefault(void) {
  vantric::ostrel::ExportVerilogOptions defaults;
  OstrelExportVerilogOptions options;
  options.topUnits = nullptr;
  options.numTopUnits = 0;
  // The flags are read from a default-constructed C++ object, so the two sets of defaults cannot
  // drift apart.
  options.emitHeader = defaults.emitHeader;
  // Length zero makes unwrapOptions keep the C++ default name, so no pointer into the local
  // `defaults` escapes.
  options.toolName = {nullptr, 0};
  options.inputName = {nullptr, 0};
  options.emitDefaultNettype = defaults.emitDefaultNettype;
  options.stripLocations = defaults.stripLocations;
  return options;
}

MlirLogicalResult
ostrelExportVerilogWithOptions(MlirModule module,
                               const OstrelExportVerilogOptions *options,
                               MlirStringCallback callback, void *userData) {
  // Null options count as a failure, not as a request for the defaults. The test also has to come
  // before the dereference below.
  if (mlirModuleIsNull(module) || !isReadable(options) || !callback)
    return mlirLogicalResultFailure();
  mlir::detail::CallbackOstream stream(callback, userData);
  return wrap(vantric::ostrel::exportVerilog(unwrap(module), stream,
                                             unwrapOptions(*options)));
}

MlirLogicalResult
ostrelExportSplitVerilog(MlirModule module, MlirStringRef directory,
                         const OstrelExportVerilogOptions *options) {
  // An empty directory is refused here and never reaches the exporter.
  if (mlirModuleIsNull(module) || !isReadable(options) || !directory.length)
    return mlirLogicalResultFailure();
  return wrap(vantric::ostrel::exportSplitVerilog(
      unwrap(module), unwrap(directory), unwrapOptions(*options)));
}
