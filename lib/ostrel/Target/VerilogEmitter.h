//===- VerilogEmitter.h - One unit as a Verilog module ----------*- C++ -*-===//
//
// Writes the Verilog module of one class or container from its body alone:
// ports become module ports, wires and computed values become nets with one
// continuous assignment each (or expressions nested into the one that uses
// them), constants become literals, instances become module instances whose
// every port is connected to a net of the parent, and registers become
// `always` blocks. Private to the export, whose driver decides which units
// are written, in which order and under which module names.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TARGET_VERILOGEMITTER_H
#define OSTREL_TARGET_VERILOGEMITTER_H

#include "mlir/IR/Location.h"
#include "mlir/IR/Operation.h"
#include "mlir/Support/LLVM.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/StringSaver.h"

namespace vantric::ostrel::verilog {

class DecidedValues;

/// A unit as written: its module name and its ports, which its parents
/// connect.
struct ModuleInfo {
  /// The module's name, unique in the file.
  llvm::StringRef name;
  /// The ports' names and widths, in declaration order.
  llvm::SmallVector<std::pair<llvm::StringRef, unsigned>> ports;
  /// The position in `ports` of each port, by inner name, for the port
  /// accesses of the unit's parents.
  llvm::DenseMap<mlir::StringAttr, unsigned> portIndex;
};

/// The module written for the unit an instance places; null when none was.
using TargetLookup =
    llvm::function_ref<const ModuleInfo *(mlir::Operation *instance)>;

/// How the modules are written.
struct EmitterOptions {
  /// The values that constants and ranges decide.
  const DecidedValues *decided = nullptr;
  /// Whether declarations carry their source location as a comment.
  bool locations = true;
};

/// Writes the module of `unit`, a class or container whose module name
/// `info` holds, to `os`, and records its ports in `info`. The modules of
/// the units it places are found through `lookupTarget`, so they must be
/// written first. The port names recorded in `info` live in `saver`. Reports
/// every construct that has no hardware form and fails; the text written then
/// is to be dropped.
mlir::LogicalResult emitModule(mlir::Operation *unit, ModuleInfo &info,
                               TargetLookup lookupTarget,
                               const EmitterOptions &options,
                               llvm::StringSaver &saver, llvm::raw_ostream &os);

/// The name an operation's location gives its result: the name of a
/// `loc("name")` (which ostrel-translate gives each result named in the
/// text), or empty.
llvm::StringRef getLocationName(mlir::Location loc);

/// The file location `loc` holds, looking through names, call sites and
/// fusions; null when it holds none.
mlir::FileLineColLoc findFileLocation(mlir::Location loc);

/// Writes `text` for a line comment, with every control character written
/// as `?`, so that no file name ends the comment and starts Verilog.
void writeCommentText(llvm::raw_ostream &os, llvm::StringRef text);

/// Writes the file location `loc` holds (`file:line:col`, the file as
/// spelled in the location) for a comment; false when it holds none.
bool writeFileLocation(llvm::raw_ostream &os, mlir::Location loc);

} // namespace vantric::ostrel::verilog

#endif // OSTREL_TARGET_VERILOGEMITTER_H
