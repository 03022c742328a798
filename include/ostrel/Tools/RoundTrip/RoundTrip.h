//===- RoundTrip.h - Print / read-back checks on verified IR ----*- C++ -*-===//
//
// The checks shared by `ostrel-roundtrip` and the fuzz targets: a verified
// operation must print in its custom form as a fixed point, and its generic
// form and its bytecode must read back to the same custom form (in a strict
// check, to the same IR). Printing must not report an error. The same holds
// for the operation after canonicalisation, which must also stay valid.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TOOLS_ROUNDTRIP_H
#define OSTREL_TOOLS_ROUNDTRIP_H

#include "ostrel/InitAllDialects.h"

#include "mlir/IR/OwningOpRef.h"
#include "mlir/Support/LLVM.h"
#include "llvm/ADT/StringRef.h"

#include <string>

namespace mlir {
class MLIRContext;
class ModuleOp;
class Operation;
} // namespace mlir

namespace vantric::ostrel::roundtrip {

/// The dialects every ostrel tool registers.
using ostrel::registerOstrelDialects;

/// Which checks `checkRoundTrip` makes.
struct CheckOptions {
  /// Also canonicalise a copy, require it to verify, and check its round
  /// trips.
  bool canonicalize = true;
  /// Also require every read-back (of the custom form, the generic form and
  /// the bytecode) to be the same IR as the original: the same generic form,
  /// with properties, types and locations, and the same bytecode without
  /// locations. This finds data that a custom syntax or a bytecode encoding
  /// changes.
  bool strict = false;
};

/// Prints `op` in its custom form, with or without locations.
std::string printCustom(mlir::Operation *op, bool withLocations);

/// Parses `text` (or bytecode) into a module of `context`, verifying it.
/// Text must be followed by a NUL byte, as in a `std::string`: the lexer
/// reads it.
/// Returns null on failure; diagnostics go to the context's handlers.
/// Locations not given in the text name `sourceName`.
mlir::OwningOpRef<mlir::ModuleOp>
parseModule(llvm::StringRef text, mlir::MLIRContext *context,
            bool verify = true, llvm::StringRef sourceName = "roundtrip");

/// Runs every round-trip check on the verified operation `op` (usually a
/// module). On the first mismatch, describes it on `os` (what was compared,
/// the first differing line, both texts and any diagnostics) and returns
/// failure.
mlir::LogicalResult checkRoundTrip(mlir::Operation *op, llvm::raw_ostream &os,
                                   const CheckOptions &options = {});

} // namespace vantric::ostrel::roundtrip

#endif // OSTREL_TOOLS_ROUNDTRIP_H
