//===- FuzzCommon.cpp - Shared driver of the ostrel fuzz targets ----------===//

#include "FuzzCommon.h"

#include "ostrel/Tools/RoundTrip/RoundTrip.h"

#include "brell/BrellAttributes.h"
#include "ostrel/IR/OstrelInterfaces.h"
#include "ostrel/IR/OstrelOps.h"
#include "ostrel/IR/OstrelTypes.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/IR/AttrTypeSubElements.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/SymbolTable.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Pass/PassRegistry.h"
#include "mlir/Transforms/Passes.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdlib>

using namespace mlir;

namespace vantric::ostrel::fuzz {

const DialectRegistry &getRegistry() {
  static const DialectRegistry *registry = [] {
    auto *result = new DialectRegistry;
    roundtrip::registerOstrelDialects(*result);
    return result;
  }();
  return *registry;
}

/// True if `module` holds something whose printing MLIR itself does not
/// round-trip in general, outside this project's dialects: an unregistered
/// operation whose name is not a plain `dialect.operation` (bytecode can name
/// an operation anything) or that has properties (bytecode can make them any
/// attribute, a location for one), or an attribute or type of a dialect that
/// is not loaded, kept as opaque text.
static bool hasForeignForms(ModuleOp module) {
  auto isOpaqueAttr = [](Attribute attr) { return isa<OpaqueAttr>(attr); };
  auto isOpaqueType = [](Type type) { return isa<OpaqueType>(type); };
  // `dialect.operation`: bytecode stores the two parts apart.
  auto isPlainName = [](StringRef name) {
    auto [dialect, operation] = name.split('.');
    return !dialect.empty() && !operation.empty() && !name.ends_with(".") &&
           !name.contains("..") && llvm::all_of(name, [](char c) {
             return llvm::isAlnum(c) || c == '_' || c == '.' || c == '$' ||
                    c == '-';
           });
  };
  WalkResult result = module.walk([&](Operation *op) {
    if (!op->isRegistered() && (!isPlainName(op->getName().getStringRef()) ||
                                op->getPropertiesAsAttribute()))
      return WalkResult::interrupt();
    bool opaque = false;
    auto check = [&](auto element) {
      element.walk([&](Attribute attr) { opaque |= isOpaqueAttr(attr); },
                   [&](Type type) { opaque |= isOpaqueType(type); });
    };
    check(op->getAttrDictionary());
    for (Type type : op->getResultTypes())
      check(type);
    for (Region &region : op->getRegions())
      for (Block &block : region)
        for (BlockArgument arg : block.getArguments())
          check(arg.getType());
    return opaque ? WalkResult::interrupt() : WalkResult::advance();
  });
  return result.wasInterrupted();
}

/// True if `module` holds a `builtin.module` or `func.func` whose symbol name
/// is empty: MLIR's symbol verification accepts the name, and its custom
/// form prints it as `@<<INVALID EMPTY SYMBOL>>`, which does not parse (see
/// fuzz/known-limits/). This project's operations reject empty names
/// themselves and are not skipped.
static bool hasEmptyBuiltinSymbolName(ModuleOp module) {
  WalkResult result = module.walk([](Operation *op) {
    if (!isa<ModuleOp, func::FuncOp>(op))
      return WalkResult::advance();
    auto name = op->getAttrOfType<StringAttr>(SymbolTable::getSymbolAttrName());
    return name && name.getValue().empty() ? WalkResult::interrupt()
                                           : WalkResult::advance();
  });
  return result.wasInterrupted();
}

/// True if an operation of `module` holds a typed string, such as
/// `sym_name = "top" : i64`, as an inherent attribute: MLIR's string
/// constraints (`StrAttr`, `SymbolNameAttr`) accept one, and custom forms,
/// those of `builtin.module` and `func.func` as well as this project's
/// `ostrel.design` and `ostrel.class`, print the string without its type
/// (see fuzz/known-limits/).
static bool hasTypedStringProperty(ModuleOp module) {
  WalkResult result = module.walk([](Operation *op) {
    std::optional<RegisteredOperationName> info = op->getRegisteredInfo();
    if (!info)
      return WalkResult::advance();
    for (StringAttr name : info->getAttributeNames()) {
      auto text = dyn_cast_or_null<StringAttr>(op->getAttr(name));
      if (text && !isa<NoneType>(text.getType()))
        return WalkResult::interrupt();
    }
    return WalkResult::advance();
  });
  return result.wasInterrupted();
}

/// True if an `arith` operation of `module` uses its own result, which only
/// a graph region allows: MLIR's canonicalizer never stops on one such as
/// `%2 = arith.select %0, %1, %2` (`mlir-opt-22 --canonicalize` loops on it
/// too; see fuzz/known-limits/self-select.mlir). No lit check guards it: a
/// check of a loop would need a time limit.
static bool hasSelfUsingArithOp(ModuleOp module) {
  WalkResult result = module.walk([](Operation *op) {
    if (op->getName().getDialectNamespace() != "arith")
      return WalkResult::advance();
    for (Value operand : op->getOperands())
      if (operand.getDefiningOp() == op)
        return WalkResult::interrupt();
    return WalkResult::advance();
  });
  return result.wasInterrupted();
}

//===----------------------------------------------------------------------===//
// Known spellings
//
// What the strict round trip finds that this project's dialects do by
// design: an input that shows only that is not reported, so that a run goes
// on past it.
//===----------------------------------------------------------------------===//

/// True if a method of `module` has entry block arguments that differ in
/// number or type from the inputs of its function type. The header writes
/// the block's arguments, so the text reads back with another function type.
/// The verifier is to reject such a method.
static bool hasMethodArgumentsOffSignature(ModuleOp module) {
  WalkResult result = module.walk([](MethodLikeOpInterface method) {
    FunctionType type = method.getFunctionType();
    Region &body = method->getRegion(0);
    if (!type || body.empty() ||
        TypeRange(body.getArgumentTypes()) == TypeRange(type.getInputs()))
      return WalkResult::advance();
    return WalkResult::interrupt();
  });
  return result.wasInterrupted();
}

template <typename MethodT>
static void collectMethods(Operation *root, SmallVectorImpl<MethodT> &out) {
  root->walk([&](MethodT method) { out.push_back(method); });
}

/// Sets the argument names of each method of type `MethodT` in `to` to those
/// of the matching method (in walk order) in `from`. Fails if the methods do
/// not match up.
template <typename MethodT>
static LogicalResult copyArgNames(ModuleOp from, ModuleOp to) {
  SmallVector<MethodT> source, target;
  collectMethods(from, source);
  collectMethods(to, target);
  if (source.size() != target.size())
    return failure();
  MLIRContext *context = to.getContext();
  for (auto [method, into] : llvm::zip_equal(source, target)) {
    ArrayAttr names = method.getArgNamesAttr();
    if (!names)
      return failure();
    SmallVector<Attribute> copied;
    for (Attribute name : names) {
      auto text = dyn_cast<StringAttr>(name);
      if (!text)
        return failure();
      copied.push_back(StringAttr::get(context, text.getValue()));
    }
    into.setArgNamesAttr(ArrayAttr::get(context, copied));
  }
  return success();
}

/// True if the round trip of `module` passes once every dataflow method's
/// argument names are the ones its header reads back as: the header numbers
/// a dataflow method's arguments, so its names are not kept, by design.
static bool failsOnlyByArgNames(ModuleOp module,
                                const roundtrip::CheckOptions &options) {
  MLIRContext context(getRegistry(), MLIRContext::Threading::DISABLED);
  context.allowUnregisteredDialects();
  ScopedDiagnosticHandler quiet(&context,
                                [](Diagnostic &) { return success(); });
  std::string text = roundtrip::printCustom(module, /*withLocations=*/false);
  OwningOpRef<ModuleOp> reread = roundtrip::parseModule(text, &context);
  if (!reread)
    return false;
  OwningOpRef<ModuleOp> repaired(module.clone());
  if (failed(copyArgNames<DataflowMethodOp>(*reread, *repaired)))
    return false;
  std::string unused;
  llvm::raw_string_ostream os(unused);
  return succeeded(roundtrip::checkRoundTrip(*repaired, os, options));
}

//===----------------------------------------------------------------------===//
// The passes
//===----------------------------------------------------------------------===//

/// The pipelines every valid input runs through, each on a copy of it. The
/// per-design one runs each design's pass on its own, as threads would.
const char *const kPipelines[] = {
    "builtin.module(ostrel-check)",
    "builtin.module(ostrel-remove-unused)",
    "builtin.module(canonicalize)",
    "builtin.module(ostrel.design(canonicalize))",
    "builtin.module(ostrel-print-hierarchy{output=/dev/null})",
    "builtin.module(ostrel-route-paths)",
};

/// Whether `pipeline` may fail on valid input: the check reports faults by
/// failing, and routing refuses a path that a placement cannot follow.
static bool mayFail(StringRef pipeline) {
  return pipeline.contains("ostrel-check") ||
         pipeline.contains("ostrel-route-paths");
}

/// A unit by the namespace its design stands in (a `builtin.module`,
/// numbered in walk order), its design and its inner name. References
/// resolve in the module around them, so two modules may each hold a design
/// of one name.
using UnitKey = std::tuple<unsigned, StringAttr, StringAttr>;

/// Every `builtin.module` from `root` down, numbered in walk order; erasing
/// units keeps the numbers of a copy the same as the original's.
static DenseMap<Operation *, unsigned> numberNamespaces(ModuleOp root) {
  DenseMap<Operation *, unsigned> numbers;
  root->walk<WalkOrder::PreOrder>(
      [&](ModuleOp module) { numbers.try_emplace(module, numbers.size()); });
  return numbers;
}

/// The units `module` holds.
static DenseSet<UnitKey> collectUnits(ModuleOp module) {
  DenseMap<Operation *, unsigned> namespaces = numberNamespaces(module);
  DenseSet<UnitKey> units;
  module.walk([&](ScopeOpInterface scope) {
    auto design = scope->getParentOfType<DesignOp>();
    if (design && scope.getScopeName())
      units.insert({namespaces.lookup(design->getParentOfType<ModuleOp>()),
                    design.getSymNameAttr(), scope.getScopeName()});
  });
  return units;
}

/// Runs `module` (valid) through each pipeline: none may crash; every pass
/// that succeeds must leave IR that verifies; `ostrel-remove-unused` must
/// keep every unit that anything left in the module references. Only the
/// pipelines of `mayFail` may fail.
static void checkPasses(ModuleOp module) {
  static const bool registered = [] {
    registerOstrelPasses();
    mlir::registerCanonicalizerPass();
    return true;
  }();
  (void)registered;
  MLIRContext *context = module.getContext();
  for (StringRef pipeline : kPipelines) {
    OwningOpRef<ModuleOp> copy(module.clone());
    PassManager pm(context);
    if (failed(parsePassPipeline(pipeline, pm)))
      std::abort();
    // Verified here rather than by the pass manager, so that a pass that
    // may fail is told apart from one that breaks the IR.
    pm.enableVerifier(false);
    if (failed(pm.run(*copy))) {
      if (mayFail(pipeline))
        continue;
      llvm::errs() << "ostrel fuzz: '" << pipeline << "' failed\n";
      std::abort();
    }
    if (failed(mlir::verify(*copy))) {
      llvm::errs() << "ostrel fuzz: '" << pipeline
                   << "' left IR that does not verify\n";
      std::abort();
    }
    if (!pipeline.contains("remove-unused"))
      continue;
    // What a kept operation names must still stand: every inner reference
    // of the output resolves to a unit or into one that is still there.
    DenseSet<UnitKey> kept = collectUnits(*copy);
    DenseSet<UnitKey> before = collectUnits(module);
    DenseMap<Operation *, unsigned> namespaces = numberNamespaces(*copy);
    bool lost = false;
    copy->walk([&](Operation *op) {
      unsigned ns = namespaces.lookup(op->getParentOfType<ModuleOp>());
      auto check = [&](brell::InnerRefAttr ref) {
        UnitKey key{ns, ref.getRoot(), ref.getName()};
        if (before.contains(key) && !kept.contains(key))
          lost = true;
      };
      AttrTypeWalker walker;
      walker.addWalk(check);
      if (Attribute props = op->getPropertiesAsAttribute())
        walker.walk(props);
      walker.walk(op->getDiscardableAttrDictionary());
      for (Type type : op->getResultTypes())
        walker.walk(type);
    });
    if (lost) {
      llvm::errs() << "ostrel fuzz: ostrel-remove-unused erased a unit that "
                      "the output still references\n";
      std::abort();
    }
  }
}

void checkInput(StringRef input) { checkInput(input, /*runPasses=*/false); }

void checkInput(StringRef input, bool runPasses) {
  if (input.size() > kMaxInputSize)
    return;
  // Threads would only add start-up cost to every input; the thread test of
  // the lit suite covers threading.
  MLIRContext context(getRegistry(), MLIRContext::Threading::DISABLED);
  context.allowUnregisteredDialects();
  ScopedDiagnosticHandler quiet(&context,
                                [](Diagnostic &) { return success(); });
  // The lexer reads the byte past the end, which must be a NUL: copy the
  // input into a string, which has one.
  std::string text = input.str();
  OwningOpRef<ModuleOp> module = roundtrip::parseModule(text, &context);
  if (!module || hasForeignForms(*module) ||
      hasEmptyBuiltinSymbolName(*module) || hasTypedStringProperty(*module) ||
      hasSelfUsingArithOp(*module) || hasMethodArgumentsOffSignature(*module))
    return;
  if (runPasses)
    checkPasses(*module);
  std::string report;
  llvm::raw_string_ostream os(report);
  roundtrip::CheckOptions options;
  options.strict = true;
  if (succeeded(roundtrip::checkRoundTrip(module.get(), os, options)))
    return;
  // The known fault, only once a check has failed: it costs a second round
  // trip.
  if (failsOnlyByArgNames(*module, options))
    return;
  llvm::errs() << "ostrel fuzz: valid input failed a round-trip check\n"
               << report << "\n";
  std::abort();
}

} // namespace vantric::ostrel::fuzz
