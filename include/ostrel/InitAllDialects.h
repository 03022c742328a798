//===- InitAllDialects.h - Registration of the ostrel dialects --*- C++ -*-===//
//
// The one list of dialects that ostrel IR is read with: the dialects of this
// project and the MLIR dialects that designs use in their bodies. The ostrel
// tools, the fuzz targets and hosts register them through
// `registerOstrelDialects`; the C API's `ostrelRegisterAllDialects` is its
// twin.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_INITALLDIALECTS_H
#define OSTREL_INITALLDIALECTS_H

namespace mlir {
class DialectRegistry;
} // namespace mlir

namespace vantric::ostrel {

/// Adds to `registry` the dialects of this project (ostrel, brell, quon, tamb
/// and pavix) and MLIR's `arith`, `cf`, `func`, `memref` and `scf`, so that
/// every file one ostrel tool accepts opens in the others and in a host.
void registerOstrelDialects(mlir::DialectRegistry &registry);

} // namespace vantric::ostrel

#endif // OSTREL_INITALLDIALECTS_H
