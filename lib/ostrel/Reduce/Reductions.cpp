//===- Reductions.cpp - Design-aware reductions for ostrel-reduce ---------===//
//
// The patterns the `reduction-tree` pass (ReductionTree.cpp) applies to
// the operations of a region it selects (one `applyOpPatternsGreedily` on
// them, existing operations only). A pattern that removes an
// operation plans first what goes with it (`RemovalPlan`): the users of its
// results, transitively, where they can go (writes, reads, accesses and
// operations free of side effects), and constants for the values that can
// have one. It applies only when the plan covers every use, so that a
// candidate it makes is valid IR as far as the uses go; what a candidate
// breaks beyond that (a reference elsewhere that names what was erased) the
// verifier rejects, and the reducer with it.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Reduce/Reductions.h"

#include "ostrel/IR/OstrelOps.h"
#include "quon/QuonDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/MemRef/IR/MemRef.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/IRMapping.h"
#include "mlir/IR/PatternMatch.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"
#include "mlir/Reducer/ReductionPatternInterface.h"
#include "mlir/Reducer/Tester.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/SetVector.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

//===----------------------------------------------------------------------===//
// Removing operations with what uses them
//===----------------------------------------------------------------------===//

/// The zero an `arith.constant` of `type` holds; null for a type that has
/// no such constant (a reference, a clock, a signed integer, a memref).
static TypedAttr getZero(Type type) {
  if (auto intType = dyn_cast<IntegerType>(type))
    return intType.isSignless() ? IntegerAttr::get(type, 0) : TypedAttr();
  if (isa<IndexType>(type))
    return IntegerAttr::get(type, 0);
  if (isa<FloatType>(type))
    return FloatAttr::get(type, 0.0);
  return {};
}

/// The outermost operation around `op`: the module the reducer tests.
static Operation *getRoot(Operation *op) {
  while (Operation *parent = op->getParentOp())
    op = parent;
  return op;
}

/// Erases the operations of `worklist`, and then those of their operands,
/// that nothing uses and that have no side effects.
static void eraseUnused(RewriterBase &rewriter,
                        SmallVectorImpl<Operation *> &worklist) {
  // Nothing is created meanwhile, so an erased operation's address is not
  // taken again.
  DenseSet<Operation *> erased;
  while (!worklist.empty()) {
    Operation *op = worklist.pop_back_val();
    if (!op || erased.contains(op) || !isOpTriviallyDead(op))
      continue;
    for (Value operand : op->getOperands())
      if (Operation *def = operand.getDefiningOp())
        worklist.push_back(def);
    erased.insert(op);
    rewriter.eraseOp(op);
  }
}

namespace {
/// The operations to erase together and the values to replace by constants
/// so that nothing is left using what is erased.
class RemovalPlan {
public:
  /// Plans to erase `op` and to remove every use of its results; false when
  /// some use can be neither replaced nor removed.
  bool addOp(Operation *op) {
    if (!ops.insert(op))
      return true;
    for (Value result : op->getResults())
      if (!addUses(result))
        return false;
    return true;
  }

  /// Plans to remove every use of `value`: by a constant where its type has
  /// one, else by erasing its users.
  bool addUses(Value value) {
    if (value.use_empty())
      return true;
    if (getZero(value.getType())) {
      constants.insert(value);
      return true;
    }
    for (Operation *user : value.getUsers())
      if (!ops.contains(user) && !(isRemovableUser(user) && addOp(user)))
        return false;
    return true;
  }

  /// Replaces and erases what was planned, then erases the definitions it
  /// left unused and free of side effects.
  void apply(RewriterBase &rewriter) {
    auto isInsideErased = [&](Operation *op) {
      for (Operation *parent = op->getParentOp(); parent;
           parent = parent->getParentOp())
        if (ops.contains(parent))
          return true;
      return false;
    };
    auto isKept = [&](Operation *op) {
      return !ops.contains(op) && !isInsideErased(op);
    };

    for (Value value : constants) {
      if (llvm::none_of(value.getUsers(), isKept))
        continue;
      OpBuilder::InsertionGuard guard(rewriter);
      if (Operation *def = value.getDefiningOp())
        rewriter.setInsertionPoint(def);
      else
        rewriter.setInsertionPointToStart(value.getParentBlock());
      Value zero = arith::ConstantOp::create(rewriter, value.getLoc(),
                                             getZero(value.getType()));
      rewriter.replaceUsesWithIf(
          value, zero, [&](OpOperand &use) { return isKept(use.getOwner()); });
    }

    // Operations inside another erased one go with it.
    SmallVector<Operation *> outermost;
    for (Operation *op : ops)
      if (!isInsideErased(op))
        outermost.push_back(op);
    SmallVector<Operation *> operandDefs;
    for (Operation *op : outermost)
      for (Value operand : op->getOperands())
        if (Operation *def = operand.getDefiningOp(); def && isKept(def))
          operandDefs.push_back(def);
    // Operands first, so that no erased operation still uses another when
    // it goes (graph regions use values above their definitions).
    for (Operation *op : outermost)
      rewriter.modifyOpInPlace(op, [&] { op->setOperands({}); });
    for (Operation *op : outermost)
      rewriter.eraseOp(op);
    eraseUnused(rewriter, operandDefs);
  }

private:
  /// Whether `op` may be erased because it uses something that goes.
  static bool isRemovableUser(Operation *op) {
    if (isa<PortReadOp, PortWriteOp, GetPortOp, GetVarOp, PathOp,
            memref::LoadOp, memref::StoreOp>(op))
      return true;
    // A terminator ends its block; an operation with regions may hold
    // anything.
    return op->getNumRegions() == 0 && !op->hasTrait<OpTrait::IsTerminator>() &&
           isMemoryEffectFree(op);
  }

  llvm::SetVector<Operation *> ops;
  llvm::SetVector<Value> constants;
};
} // namespace

/// `op` and what uses it erased, in one step; failure, with nothing changed,
/// when some use cannot go.
static LogicalResult eraseWithUsers(RewriterBase &rewriter, Operation *op,
                                    ArrayRef<Operation *> alsoErase = {}) {
  RemovalPlan plan;
  if (!plan.addOp(op))
    return failure();
  for (Operation *other : alsoErase)
    if (!plan.addOp(other))
      return failure();
  plan.apply(rewriter);
  return success();
}

/// The unit `op` stands in directly, as the inner reference that scope
/// reference types name it by; null outside a unit.
static brell::InnerRefAttr getUnitRef(Operation *op) {
  Operation *unit = op->getParentOp();
  if (!isa_and_nonnull<ScopeOpInterface>(unit))
    return {};
  return brell::getInnerRefTo(unit);
}

/// Whether `scope` has a scope reference type naming `unitRef`.
static bool namesUnit(Value scope, brell::InnerRefAttr unitRef) {
  auto type = dyn_cast<ScopeRefType>(scope.getType());
  return type && unitRef && type.getScopeRef() == unitRef;
}

//===----------------------------------------------------------------------===//
// ostrel
//===----------------------------------------------------------------------===//

namespace {
/// A port read becomes a zero of its type.
struct ReadToConstant : OpRewritePattern<PortReadOp> {
  using OpRewritePattern::OpRewritePattern;
  LogicalResult matchAndRewrite(PortReadOp read,
                                PatternRewriter &rewriter) const override {
    TypedAttr zero = getZero(read.getType());
    if (!zero)
      return failure();
    SmallVector<Operation *> unused{read.getPort().getDefiningOp()};
    rewriter.replaceOpWithNewOp<arith::ConstantOp>(read, zero);
    eraseUnused(rewriter, unused);
    return success();
  }
};

/// A port write is erased.
struct EraseWrite : OpRewritePattern<PortWriteOp> {
  using OpRewritePattern::OpRewritePattern;
  LogicalResult matchAndRewrite(PortWriteOp write,
                                PatternRewriter &rewriter) const override {
    return eraseWithUsers(rewriter, write);
  }
};

/// An instance is erased with its accesses: the `get_port` and `get_var`
/// operations on it and what uses them, and the paths of its unit that
/// start by going into it.
struct EraseInstance : OpInterfaceRewritePattern<UnitInstanceOpInterface> {
  using OpInterfaceRewritePattern::OpInterfaceRewritePattern;
  LogicalResult matchAndRewrite(UnitInstanceOpInterface instance,
                                PatternRewriter &rewriter) const override {
    StringAttr name = brell::InnerSymbolTable::getInnerSymbol(instance);
    SmallVector<Operation *> paths;
    if (name)
      for (auto path : instance->getBlock()->getOps<PathOp>()) {
        ArrayAttr steps = path.getPath();
        auto first =
            steps.empty() ? PathStepAttr() : dyn_cast<PathStepAttr>(steps[0]);
        if (first && first.getDirection() == PathDirection::Child &&
            first.getChild() && first.getChild().getAttr() == name)
          paths.push_back(path);
      }
    return eraseWithUsers(rewriter, instance, paths);
  }
};

/// The accesses `AccessOp` to the declaration `decl` through scopes naming
/// its unit, anywhere under the root; `nameOf` gives the name an access
/// reaches.
template <typename AccessOp>
static SmallVector<Operation *>
findAccesses(Operation *decl, function_ref<StringRef(AccessOp)> nameOf) {
  SmallVector<Operation *> accesses;
  StringAttr name = brell::InnerSymbolTable::getInnerSymbol(decl);
  brell::InnerRefAttr unitRef = getUnitRef(decl);
  if (name && unitRef)
    getRoot(decl)->walk([&](AccessOp access) {
      if (nameOf(access) == name.getValue() &&
          namesUnit(access.getScope(), unitRef))
        accesses.push_back(access);
    });
  return accesses;
}

/// A port or wire is erased with its reads and writes, and with the
/// accesses to it through instances (and paths) of its unit.
struct ErasePort : OpInterfaceRewritePattern<PortOpInterface> {
  using OpInterfaceRewritePattern::OpInterfaceRewritePattern;
  LogicalResult matchAndRewrite(PortOpInterface port,
                                PatternRewriter &rewriter) const override {
    return eraseWithUsers(rewriter, port,
                          findAccesses<GetPortOp>(port, [](GetPortOp access) {
                            return access.getPortSymbol();
                          }));
  }
};

/// A variable is erased with its accesses through instances of its unit.
struct EraseVariable : OpRewritePattern<VarOp> {
  using OpRewritePattern::OpRewritePattern;
  LogicalResult matchAndRewrite(VarOp var,
                                PatternRewriter &rewriter) const override {
    return eraseWithUsers(rewriter, var,
                          findAccesses<GetVarOp>(var, [](GetVarOp access) {
                            return access.getVarName();
                          }));
  }
};

/// A method or dataflow method that no call names is erased.
struct EraseUncalledMethod : OpInterfaceRewritePattern<MethodLikeOpInterface> {
  using OpInterfaceRewritePattern::OpInterfaceRewritePattern;
  LogicalResult matchAndRewrite(MethodLikeOpInterface method,
                                PatternRewriter &rewriter) const override {
    brell::InnerRefAttr ref = brell::getInnerRefTo(method);
    if (!ref)
      return failure();
    WalkResult called = getRoot(method)->walk([&](CallOp call) {
      return call.getCallee() == ref ? WalkResult::interrupt()
                                     : WalkResult::advance();
    });
    if (called.wasInterrupted())
      return failure();
    rewriter.eraseOp(method);
    return success();
  }
};

/// A call is erased, its results replaced by zeros (or their users erased
/// where they can go).
struct EraseCall : OpRewritePattern<CallOp> {
  using OpRewritePattern::OpRewritePattern;
  LogicalResult matchAndRewrite(CallOp call,
                                PatternRewriter &rewriter) const override {
    return eraseWithUsers(rewriter, call);
  }
};

/// A class or container is erased with its instances, the paths that end
/// in it, and their accesses.
struct EraseUnit : OpInterfaceRewritePattern<ScopeOpInterface> {
  using OpInterfaceRewritePattern::OpInterfaceRewritePattern;
  LogicalResult matchAndRewrite(ScopeOpInterface unit,
                                PatternRewriter &rewriter) const override {
    brell::InnerRefAttr ref = brell::getInnerRefTo(unit);
    if (!ref)
      return failure();
    SmallVector<Operation *> references;
    getRoot(unit)->walk([&](Operation *op) {
      if (auto instance = dyn_cast<UnitInstanceOpInterface>(op)) {
        if (instance.getTargetNameAttr() == ref)
          references.push_back(op);
      } else if (auto path = dyn_cast<PathOp>(op)) {
        if (namesUnit(path.getResult(), ref))
          references.push_back(op);
      }
    });
    return eraseWithUsers(rewriter, unit, references);
  }
};
} // namespace

void vantric::ostrel::populateOstrelReductionPatterns(
    RewritePatternSet &patterns) {
  patterns.add<ReadToConstant, EraseWrite, EraseInstance, ErasePort,
               EraseVariable, EraseUncalledMethod, EraseCall, EraseUnit>(
      patterns.getContext());
}

//===----------------------------------------------------------------------===//
// quon
//===----------------------------------------------------------------------===//

namespace {
/// A register becomes a zero, else its input, else itself without its
/// reset: the first of these that the interestingness test still accepts,
/// tried on a copy of the module.
struct ReduceRegister : OpRewritePattern<quon::RegOp> {
  ReduceRegister(MLIRContext *context, Tester &tester)
      : OpRewritePattern(context), tester(tester) {}

  enum class Reduction { ToZero, ToInput, DropReset };

  static bool applies(quon::RegOp reg, Reduction reduction) {
    switch (reduction) {
    case Reduction::ToZero:
      return static_cast<bool>(getZero(reg.getType()));
    case Reduction::ToInput:
      // A register that holds its own value has no other input.
      return reg.getD() != reg.getQ();
    case Reduction::DropReset:
      return static_cast<bool>(reg.getRst());
    }
    llvm_unreachable("unknown reduction");
  }

  static void apply(RewriterBase &rewriter, quon::RegOp reg,
                    Reduction reduction) {
    SmallVector<Operation *> unused;
    for (Value operand : reg->getOperands())
      unused.push_back(operand.getDefiningOp());
    rewriter.setInsertionPoint(reg);
    switch (reduction) {
    case Reduction::ToZero:
      rewriter.replaceOpWithNewOp<arith::ConstantOp>(reg,
                                                     getZero(reg.getType()));
      break;
    case Reduction::ToInput:
      rewriter.replaceOp(reg, reg.getD());
      break;
    case Reduction::DropReset:
      rewriter.replaceOpWithNewOp<quon::RegOp>(reg, reg.getType(), reg.getD(),
                                               reg.getClk(), Value(), Value(),
                                               reg.getNameAttr());
      break;
    }
    eraseUnused(rewriter, unused);
  }

  /// Whether the module with `reduction` applied to `reg` is interesting.
  bool isInteresting(quon::RegOp reg, Reduction reduction) const {
    auto module = dyn_cast<ModuleOp>(getRoot(reg));
    if (!module)
      return false;
    IRMapping mapping;
    OwningOpRef<ModuleOp> copy = cast<ModuleOp>(module->clone(mapping));
    IRRewriter rewriter(reg.getContext());
    apply(rewriter, cast<quon::RegOp>(mapping.lookup(reg.getOperation())),
          reduction);
    return tester.isInteresting(*copy).first == Tester::Interestingness::True;
  }

  LogicalResult matchAndRewrite(quon::RegOp reg,
                                PatternRewriter &rewriter) const override {
    for (Reduction reduction :
         {Reduction::ToZero, Reduction::ToInput, Reduction::DropReset}) {
      if (!applies(reg, reduction) || !isInteresting(reg, reduction))
        continue;
      apply(rewriter, reg, reduction);
      return success();
    }
    return failure();
  }

  Tester &tester;
};
} // namespace

void vantric::ostrel::populateQuonReductionPatterns(RewritePatternSet &patterns,
                                                    Tester &tester) {
  patterns.add<ReduceRegister>(patterns.getContext(), tester);
}

//===----------------------------------------------------------------------===//
// Registration
//===----------------------------------------------------------------------===//

void vantric::ostrel::populateLoadedReductionPatterns(
    MLIRContext *context, RewritePatternSet &patterns, Tester &tester) {
  for (Dialect *dialect : context->getLoadedDialects())
    if (auto *interface =
            dialect
                ->getRegisteredInterface<DialectReductionPatternInterface>()) {
      interface->populateReductionPatterns(patterns);
      interface->populateReductionPatternsWithTester(patterns, tester);
    }
}

namespace {
struct OstrelReductionInterface : DialectReductionPatternInterface {
  OstrelReductionInterface(Dialect *dialect)
      : DialectReductionPatternInterface(dialect) {}
  void populateReductionPatterns(RewritePatternSet &patterns) const override {
    populateOstrelReductionPatterns(patterns);
  }
};

struct QuonReductionInterface : DialectReductionPatternInterface {
  QuonReductionInterface(Dialect *dialect)
      : DialectReductionPatternInterface(dialect) {}
  void populateReductionPatterns(RewritePatternSet &) const override {}
  void populateReductionPatternsWithTester(RewritePatternSet &patterns,
                                           Tester &tester) const override {
    populateQuonReductionPatterns(patterns, tester);
  }
};
} // namespace

void vantric::ostrel::registerReductionInterfaces(DialectRegistry &registry) {
  // The reductions make constants: arith comes with the dialects they
  // reduce, whether or not the file used it.
  registry.addExtension(+[](MLIRContext *context, OstrelDialect *dialect) {
    context->getOrLoadDialect<arith::ArithDialect>();
    dialect->addInterfaces<OstrelReductionInterface>();
  });
  registry.addExtension(+[](MLIRContext *context, quon::QuonDialect *dialect) {
    context->getOrLoadDialect<arith::ArithDialect>();
    dialect->addInterfaces<QuonReductionInterface>();
  });
}
