//===- Reductions.h - Design-aware reductions for ostrel-reduce -*- C++ -*-===//
//
// The reduction patterns of the ostrel and quon dialects, which the
// `reduction-tree` pass applies to the operations it selects (through
// `DialectReductionPatternInterface`): MLIR's own reduction only erases
// operations whose results nothing uses; these take a design apart by what
// its operations mean.
//
// ostrel:
// - a port read becomes an `arith.constant` zero of its type;
// - a port write is erased;
// - an instance is erased with its accesses: the `get_port` and `get_var`
//   operations on it, their reads (constants instead) and writes;
// - a port or wire is erased with its reads and writes, and with the
//   accesses to it through instances of its unit;
// - a variable is erased with its accesses;
// - a method that no call names is erased;
// - a call is erased, its results replaced by constants;
// - a class or container is erased with its instances and their accesses.
// quon:
// - a register becomes a constant, else its input, else the same register
//   without its reset: the first of these the interestingness test still
//   accepts.
//
// Each reduction also erases what it leaves unused and free of side effects
// (the values only a write or an access used). A reduction applies only
// where every value it removes can be replaced (a constant of an integer,
// index or float type) or its users removed too; elsewhere it leaves the
// operation as it is.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_REDUCE_REDUCTIONS_H
#define OSTREL_REDUCE_REDUCTIONS_H

#include <memory>

namespace mlir {
class DialectRegistry;
class MLIRContext;
class Pass;
class RewritePatternSet;
class Tester;
} // namespace mlir

namespace vantric::ostrel {

/// Adds to `registry` the extensions that give the ostrel and quon dialects
/// their `DialectReductionPatternInterface` (and load `arith`, whose
/// constants the reductions make, with them).
void registerReductionInterfaces(mlir::DialectRegistry &registry);

/// The reduction patterns of the ostrel dialect.
void populateOstrelReductionPatterns(mlir::RewritePatternSet &patterns);

/// The reduction patterns of the quon dialect; they ask `tester` which of a
/// register's reductions keeps the file interesting.
void populateQuonReductionPatterns(mlir::RewritePatternSet &patterns,
                                   mlir::Tester &tester);

/// The reduction patterns of every dialect loaded in `context` that has a
/// `DialectReductionPatternInterface`, those that ask `tester` included.
void populateLoadedReductionPatterns(mlir::MLIRContext *context,
                                     mlir::RewritePatternSet &patterns,
                                     mlir::Tester &tester);

/// The `reduction-tree` pass of ostrel-reduce (ReductionTree.cpp): MLIR's
/// reduction-tree algorithm with MLIR's options (`test`, `test-arg`,
/// `traversal-mode`, 0 or 1), applying the patterns of every loaded
/// dialect's `DialectReductionPatternInterface`, in rounds until one keeps
/// nothing. It stands in for MLIR 22's pass of the same name, which
/// crashes when applying every pattern of a region at once loses the
/// interesting behaviour.
std::unique_ptr<mlir::Pass> createReductionTreePass();
void registerReductionTreePass();

/// The `ostrel-apply-reductions` pass (ApplyReductions.cpp): applies the
/// reduction patterns once to every operation of the kinds `ops` names (all
/// operations when it names none) and keeps the result, interesting or not:
/// what one reduction does, shown. Patterns that choose with the
/// interestingness test ask `test` (by default `false`, which finds every
/// file interesting).
std::unique_ptr<mlir::Pass> createApplyReductionsPass();
void registerApplyReductionsPass();

} // namespace vantric::ostrel

#endif // OSTREL_REDUCE_REDUCTIONS_H
