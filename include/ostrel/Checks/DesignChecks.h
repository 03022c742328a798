//===- DesignChecks.h - Findings the verifier leaves to the user -*- C++
//-*-===//
//
// The design checks: what verifies but is no design to build. Each check is
// a `CheckKind`, with a name, the severity of all its findings and a
// summary, all generated from one list (DesignChecks.td). `ostrel-check`,
// the Verilog export and the language server run them through
// `runDesignChecks`, so a finding reads and weighs the same in all three.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_CHECKS_DESIGNCHECKS_H
#define OSTREL_CHECKS_DESIGNCHECKS_H

#include "mlir/IR/BuiltinOps.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"

#include <optional>

#include "ostrel/Checks/DesignChecks.h.inc"

namespace vantric::ostrel {

class Netlist;

/// How a check's findings are reported.
enum class CheckSeverity { Error, Warning };

/// Every check, in the order its findings are reported within a design.
llvm::ArrayRef<CheckKind> getAllChecks();
/// The checks whose findings are errors: a design with one of them has no
/// circuit, so the export runs exactly these.
llvm::ArrayRef<CheckKind> getErrorChecks();
/// The name `checks=` takes (`multiple-drivers`).
llvm::StringRef getCheckName(CheckKind kind);
/// One line saying what the check finds.
llvm::StringRef getCheckSummary(CheckKind kind);
CheckSeverity getCheckSeverity(CheckKind kind);
/// The check of that name, or none.
std::optional<CheckKind> lookupCheck(llvm::StringRef name);

/// What one check looked at and found, over every design.
struct CheckStats {
  unsigned units = 0, instances = 0, ports = 0, findings = 0;
};

/// How a run reports.
struct DesignCheckOptions {
  /// The findings reported before the rest are only counted; 0 for all.
  unsigned maxFindings = 0;
};

/// What a run found.
struct DesignCheckResult {
  /// Whether a finding, reported or not, was an error.
  bool hadError = false;
  /// The findings left out by `maxFindings`.
  unsigned leftOut = 0;
  /// Per check, indexed by its `CheckKind` value.
  llvm::SmallVector<CheckStats> stats;
};

/// Runs `kinds` (every check when empty) over every design under `module`,
/// reading `netlist` (built on `module`), and reports each finding to the
/// context: design by design in text order, within a design check by check
/// in list order. Designs are checked in parallel on the context's threads;
/// the findings reach the context in the same order as without threads.
DesignCheckResult runDesignChecks(mlir::ModuleOp module, const Netlist &netlist,
                                  llvm::ArrayRef<CheckKind> kinds,
                                  const DesignCheckOptions &options = {});
/// The same on a netlist built for the run; fails when a finding was an
/// error.
mlir::LogicalResult runDesignChecks(mlir::ModuleOp module,
                                    llvm::ArrayRef<CheckKind> kinds);

} // namespace vantric::ostrel

#endif // OSTREL_CHECKS_DESIGNCHECKS_H
