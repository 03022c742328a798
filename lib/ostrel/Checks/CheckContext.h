//===- CheckContext.h - What every design check reads -----------*- C++ -*-===//
//
// A check is a function of one design's `CheckContext`: the design's graph,
// the module's netlist, the operations one walk collected, and the
// reporting helpers that count the check's findings. Each family of checks
// lives in a file of its own and is listed in DesignChecks.cpp.
//
//===----------------------------------------------------------------------===//

#ifndef LIB_OSTREL_CHECKS_CHECKCONTEXT_H
#define LIB_OSTREL_CHECKS_CHECKCONTEXT_H

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/Analysis/Netlist.h"
#include "ostrel/Checks/DesignChecks.h"
#include "ostrel/IR/OstrelOps.h"

#include "brell/InnerSymbolTable.h"

#include "mlir/IR/Diagnostics.h"

#include <string>

namespace vantric::ostrel::checks {

/// `@name` for a diagnostic.
inline std::string atName(mlir::StringAttr name) {
  return ("@" + (name ? name.getValue() : llvm::StringRef())).str();
}

/// The inner name `op` defines, or null.
inline mlir::StringAttr innerName(mlir::Operation *op) {
  return brell::InnerSymbolTable::getInnerSymbol(op);
}

/// One design as the checks see it.
class CheckContext {
public:
  CheckContext(const InstanceGraph &graph, const Netlist &netlist,
               llvm::ArrayRef<InstanceGraphNode *> unusedUnits);

  DesignOp getDesign() const { return graph.getDesign(); }
  const InstanceGraph &getGraph() const { return graph; }
  const Netlist &getNetlist() const { return netlist; }
  /// The design's units that no top-level unit of any design uses.
  llvm::ArrayRef<InstanceGraphNode *> getUnusedUnits() const {
    return unusedUnits;
  }

  // Collected in one walk of the design, in text order.
  llvm::ArrayRef<PathOp> getPaths() const { return paths; }
  llvm::ArrayRef<CallOp> getCalls() const { return calls; }
  /// Writes with both operands.
  llvm::ArrayRef<PortWriteOp> getWrites() const { return writes; }
  llvm::ArrayRef<GetPortOp> getPortAccesses() const { return portAccesses; }
  /// Every port and wire of the design's units.
  llvm::ArrayRef<PortOpInterface> getPorts() const { return ports; }

  /// The check running and the statistics it adds to.
  void setRunning(CheckKind kind, CheckStats &stats) {
    running = kind;
    this->stats = &stats;
  }
  CheckStats &getStats() { return *stats; }

  /// A finding of the running check at `op`, with the check's severity.
  // Findings go to the operation's location, without the copy of the
  // operation that Operation::emitError attaches by default: printing it
  // costs the size of the enclosing unit, which made a run with many
  // findings in one wide unit quadratic.
  mlir::InFlightDiagnostic report(mlir::Operation *op) {
    return report(op->getLoc());
  }
  mlir::InFlightDiagnostic report(mlir::Location loc);
  bool hadError() const { return error; }

  /// Written ports, collected on first request: references written
  /// directly, (unit, port) pairs written through a scope reference naming
  /// the unit, whatever produced it, and those of them whose reference does
  /// not say which instance it reaches (a method's argument).
  struct WrittenPorts {
    llvm::DenseSet<mlir::Value> refs;
    llvm::DenseSet<std::pair<mlir::StringAttr, mlir::StringAttr>> byName;
    llvm::DenseSet<std::pair<mlir::StringAttr, mlir::StringAttr>> opaquely;
  };
  const WrittenPorts &getWrittenPorts();

private:
  const InstanceGraph &graph;
  const Netlist &netlist;
  llvm::ArrayRef<InstanceGraphNode *> unusedUnits;
  CheckKind running = CheckKind::InstantiationCycles;
  CheckStats *stats = nullptr;
  bool error = false;

  llvm::SmallVector<PathOp> paths;
  llvm::SmallVector<CallOp> calls;
  llvm::SmallVector<PortWriteOp> writes;
  llvm::SmallVector<GetPortOp> portAccesses;
  llvm::SmallVector<PortOpInterface> ports;
  std::optional<WrittenPorts> writtenPorts;
};

/// The checks, one function each, by family.
void checkInstantiationCycles(CheckContext &context);
void checkPathSteps(CheckContext &context);
void checkUnusedUnits(CheckContext &context);
void checkCallSignatures(CheckContext &context);
void checkMultipleDrivers(CheckContext &context);
void checkUndrivenOutputs(CheckContext &context);
void checkUndrivenInputs(CheckContext &context);
void checkOutputsDrivenFromOutside(CheckContext &context);
void checkUndrivenWires(CheckContext &context);
void checkCombinationalCycles(CheckContext &context);
void checkCallCycles(CheckContext &context);

} // namespace vantric::ostrel::checks

#endif // LIB_OSTREL_CHECKS_CHECKCONTEXT_H
