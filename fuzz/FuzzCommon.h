//===- FuzzCommon.h - Shared driver of the ostrel fuzz targets --*- C++ -*-===//
//
// Each fuzz target hands its input to `checkInput`: the input is read (text
// or bytecode) and verified in a fresh context; whatever fails to read or
// verify must only produce diagnostics. Valid input must then pass every
// round-trip check in its strict form (each read-back is the same IR, compared
// through the generic form and the bytecode; printing reports no error),
// before and after canonicalisation; the structure-aware target also runs
// the passes on it (see below). A failed check aborts the process so
// that libFuzzer records the input. Inputs that show one of MLIR's own
// printing limits are not checked (see docs/Testing.md).
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_FUZZ_FUZZCOMMON_H
#define OSTREL_FUZZ_FUZZCOMMON_H

#include "mlir/IR/DialectRegistry.h"
#include "llvm/ADT/StringRef.h"

#include <cstddef>
#include <cstdint>

namespace vantric::ostrel::fuzz {

/// The registry of every dialect the tools know, built once.
const mlir::DialectRegistry &getRegistry();

/// Inputs longer than this are ignored: they only slow the search down.
constexpr size_t kMaxInputSize = 64 * 1024;

/// Reads, verifies and, when valid, round-trips `input`. Aborts on a failed
/// round-trip check.
void checkInput(llvm::StringRef input);

/// As above; with `runPasses`, a valid input also runs through
/// `ostrel-check`, `ostrel-remove-unused` and `canonicalize` (on the module
/// and per design), each on a copy. Aborts on a transforming pass whose
/// output does not verify, or on `ostrel-remove-unused` erasing a unit the
/// output still references.
void checkInput(llvm::StringRef input, bool runPasses);

} // namespace vantric::ostrel::fuzz

#endif // OSTREL_FUZZ_FUZZCOMMON_H
