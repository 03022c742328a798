//===- RoundTrip.cpp - Print / read-back checks on verified IR ------------===//

#include "ostrel/Tools/RoundTrip/RoundTrip.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/Bytecode/BytecodeWriter.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OperationSupport.h"
#include "mlir/Interfaces/FunctionInterfaces.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Transforms/Passes.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

#include <numeric>

using namespace mlir;

namespace vantric::ostrel::roundtrip {

namespace {
/// The three printed forms of an operation.
enum class Form { Custom, Generic, Bytecode };

/// Takes the error diagnostics reported in a context while it lives, as
/// text; the others go on to the handlers installed before it.
class ErrorCollector {
public:
  explicit ErrorCollector(MLIRContext *context)
      : handler(context, [this](Diagnostic &diag) {
          if (diag.getSeverity() != DiagnosticSeverity::Error)
            return failure();
          llvm::raw_string_ostream os(errors);
          os << diag.getLocation() << ": " << diag << "\n";
          return success();
        }) {}

  std::string errors;

private:
  ScopedDiagnosticHandler handler;
};
} // namespace

static StringRef getFormName(Form form) {
  switch (form) {
  case Form::Custom:
    return "custom form";
  case Form::Generic:
    return "generic form";
  case Form::Bytecode:
    return "bytecode";
  }
  llvm_unreachable("unknown form");
}

/// Writes the `form` of `op` to `out`, with or without locations (bytecode
/// always has them). Printing valid IR must not report an error: one that
/// does fails, described on `os` as a print of `what`.
static LogicalResult print(Operation *op, Form form, bool withLocations,
                           StringRef what, std::string &out, raw_ostream &os) {
  ErrorCollector collector(op->getContext());
  out.clear();
  llvm::raw_string_ostream stream(out);
  bool written = true;
  if (form == Form::Bytecode) {
    written = succeeded(writeBytecodeToFile(op, stream));
  } else {
    OpPrintingFlags flags;
    if (form == Form::Generic)
      flags.printGenericOpForm();
    if (withLocations)
      flags.enableDebugInfo();
    op->print(stream, flags);
  }
  if (written && collector.errors.empty())
    return success();
  os << "printing failed: the " << getFormName(form) << " of " << what
     << (written ? " reported an error\n" : " cannot be written\n")
     << collector.errors;
  return failure();
}

std::string printCustom(Operation *op, bool withLocations) {
  OpPrintingFlags flags;
  if (withLocations)
    flags.enableDebugInfo();
  std::string text;
  llvm::raw_string_ostream os(text);
  op->print(os, flags);
  return text;
}

OwningOpRef<ModuleOp> parseModule(StringRef text, MLIRContext *context,
                                  bool verify, StringRef sourceName) {
  ParserConfig config(context, verify);
  auto buffer = llvm::MemoryBufferRef(text, sourceName);
  if (!isBytecode(buffer))
    return parseSourceString<ModuleOp>(text, config, sourceName);
  Block block;
  if (failed(readBytecodeFile(buffer, &block, config)))
    return {};
  return mlir::detail::constructContainerOpForParserIfNecessary<ModuleOp>(
      &block, context, UnknownLoc::get(context));
}

namespace {
/// A context of its own for reading printed IR back, so that nothing uniqued
/// or renamed in the original context hides a difference, with the
/// diagnostics kept for the report.
struct ReadBackContext {
  explicit ReadBackContext(MLIRContext *original)
      : context(original->getDialectRegistry(),
                MLIRContext::Threading::DISABLED),
        handler(&context, [this](Diagnostic &diag) {
          llvm::raw_string_ostream os(diagnostics);
          os << diag.getLocation() << ": " << diag << "\n";
          for (const Diagnostic &note : diag.getNotes())
            os << "  note: " << note << "\n";
          return success();
        }) {
    context.allowUnregisteredDialects(original->allowsUnregisteredDialects());
  }

  MLIRContext context;
  std::string diagnostics;
  ScopedDiagnosticHandler handler;
};
} // namespace

/// Writes where `expected` and `actual` first differ, then both texts.
static void describeMismatch(StringRef expected, StringRef actual,
                             raw_ostream &os) {
  SmallVector<StringRef> expectedLines, actualLines;
  expected.split(expectedLines, '\n');
  actual.split(actualLines, '\n');
  size_t line = 0;
  while (line < expectedLines.size() && line < actualLines.size() &&
         expectedLines[line] == actualLines[line])
    ++line;
  os << "first difference at line " << line + 1 << ":\n";
  os << "  expected: "
     << (line < expectedLines.size() ? expectedLines[line] : "<end>") << "\n";
  os << "  actual:   "
     << (line < actualLines.size() ? actualLines[line] : "<end>") << "\n";
  os << "--- expected ---\n"
     << expected << "\n--- actual ---\n"
     << actual << "\n";
}

namespace {
/// What a read-back must print as: the custom form, and in a strict check
/// the generic form and the bytecode (without locations) too. An empty form
/// is not compared.
struct ExpectedForms {
  std::string custom;
  std::string generic;
  std::string bytecode;
};
} // namespace

/// Puts the uses of `value` in one order: by user, in the order of
/// `positions`, then by operand number.
static void sortUses(Value value,
                     const DenseMap<Operation *, unsigned> &positions) {
  SmallVector<std::pair<unsigned, unsigned>> keys;
  for (OpOperand &use : value.getUses())
    keys.push_back({positions.lookup(use.getOwner()), use.getOperandNumber()});
  if (keys.size() < 2)
    return;
  SmallVector<unsigned> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  llvm::sort(order, [&](unsigned a, unsigned b) { return keys[a] < keys[b]; });
  // `shuffleUseList` takes the new position of each use.
  SmallVector<unsigned> newPositions(keys.size());
  for (unsigned position = 0; position < order.size(); ++position)
    newPositions[order[position]] = position;
  value.shuffleUseList(newPositions);
}

/// True if `attrs` is an argument or result attribute array that holds
/// nothing: MLIR's function interface reads it as no array at all.
static bool holdsNoAttributes(ArrayAttr attrs) {
  return attrs && llvm::all_of(attrs, [](Attribute attr) {
           auto dict = dyn_cast<DictionaryAttr>(attr);
           return dict && dict.empty();
         });
}

/// Brings `root` to one of its equivalent spellings, so that two copies of
/// the same IR compare equal however each was made:
/// - the uses of every value in one order (by user in walk order, then by
///   operand number): bytecode keeps the order of use lists, text does not;
/// - no argument or result attribute array of a function that holds only
///   empty dictionaries: `func.func`'s custom form drops such an array.
static void normalize(Operation *root) {
  DenseMap<Operation *, unsigned> positions;
  unsigned next = 0;
  root->walk<WalkOrder::PreOrder>(
      [&](Operation *op) { positions[op] = next++; });
  root->walk([&](Operation *op) {
    for (Value result : op->getResults())
      sortUses(result, positions);
    for (Region &region : op->getRegions())
      for (Block &block : region)
        for (BlockArgument arg : block.getArguments())
          sortUses(arg, positions);
    if (auto function = dyn_cast<FunctionOpInterface>(op)) {
      if (holdsNoAttributes(function.getArgAttrsAttr()))
        function.removeArgAttrsAttr();
      if (holdsNoAttributes(function.getResAttrsAttr()))
        function.removeResAttrsAttr();
    }
  });
}

/// Replaces every location in `root` by the unknown location. The bytecode of
/// two copies of the same IR is compared without locations: the generic form
/// compares them as text, and the text of some locations reads back as
/// another location of the same text (a line-only `loc("f":4)` prints as
/// `loc("f":4:0)`).
static void stripLocations(Operation *root) {
  Location unknown = UnknownLoc::get(root->getContext());
  root->walk([&](Operation *op) {
    op->setLoc(unknown);
    for (Region &region : op->getRegions())
      for (Block &block : region)
        for (BlockArgument arg : block.getArguments())
          arg.setLoc(unknown);
  });
}

/// Compares the `form` of `reread`, the IR read back from the `what`, with
/// `expected`.
static LogicalResult compareForm(Operation *reread, Form form,
                                 StringRef expected, bool withLocations,
                                 StringRef what, raw_ostream &os) {
  std::string source = ("the IR read back from the " + what).str();
  if (form != Form::Custom)
    normalize(reread);
  if (form == Form::Bytecode)
    stripLocations(reread);
  std::string actual;
  if (failed(print(reread, form, withLocations, source, actual, os)))
    return failure();
  if (actual == expected)
    return success();
  os << "round trip mismatch: the " << what
     << (withLocations ? " (with locations)" : "") << " reads back to a "
     << "different " << getFormName(form) << "\n";
  if (form != Form::Bytecode) {
    describeMismatch(expected, actual, os);
    return failure();
  }
  size_t offset = 0;
  while (offset < expected.size() && offset < actual.size() &&
         expected[offset] == actual[offset])
    ++offset;
  os << "first difference at byte " << offset << " of " << expected.size()
     << " (expected) and " << actual.size() << " (actual)\n";
  std::string generic;
  if (succeeded(
          print(reread, Form::Generic, withLocations, source, generic, os)))
    os << "--- generic form read back ---\n" << generic << "\n";
  return failure();
}

/// Reads `input` (text or bytecode, described by `what`) back in a fresh
/// context and requires it to print as `expected`.
static LogicalResult expectReadBack(MLIRContext *original, bool wasModule,
                                    StringRef what, StringRef input,
                                    const ExpectedForms &expected,
                                    bool withLocations, raw_ostream &os) {
  ReadBackContext readBack(original);
  OwningOpRef<ModuleOp> module = parseModule(input, &readBack.context);
  if (!module) {
    os << "round trip failed: the " << what
       << (withLocations ? " (with locations)" : "") << " does not read back\n"
       << readBack.diagnostics;
    if (!isBytecode(llvm::MemoryBufferRef(input, what)))
      os << "--- " << what << " ---\n" << input << "\n";
    return failure();
  }
  // The parser wraps anything but a single module in a new module: compare
  // the operation that was printed.
  Operation *reread = module.get();
  if (!wasModule && !module->getBody()->empty())
    reread = &module->getBody()->front();
  for (auto [form, text] : {std::pair(Form::Custom, &expected.custom),
                            std::pair(Form::Generic, &expected.generic),
                            std::pair(Form::Bytecode, &expected.bytecode)}) {
    if (text->empty())
      continue;
    if (succeeded(compareForm(reread, form, *text, withLocations, what, os)))
      continue;
    if (!readBack.diagnostics.empty())
      os << "diagnostics:\n" << readBack.diagnostics;
    return failure();
  }
  return success();
}

static LogicalResult checkPrints(Operation *op, bool withLocations,
                                 const CheckOptions &options, raw_ostream &os) {
  std::string forms[3];
  for (Form form : {Form::Custom, Form::Generic, Form::Bytecode})
    if (failed(
            print(op, form, withLocations, "the input", forms[int(form)], os)))
      return failure();
  ExpectedForms expected;
  expected.custom = forms[int(Form::Custom)];
  if (options.strict) {
    OwningOpRef<Operation *> copy(op->clone());
    normalize(copy.get());
    if (failed(print(copy.get(), Form::Generic, withLocations, "the input",
                     expected.generic, os)))
      return failure();
    stripLocations(copy.get());
    if (failed(print(copy.get(), Form::Bytecode, withLocations, "the input",
                     expected.bytecode, os)))
      return failure();
  }
  for (Form form : {Form::Custom, Form::Generic, Form::Bytecode})
    if (failed(expectReadBack(op->getContext(), isa<ModuleOp>(op),
                              getFormName(form), forms[int(form)], expected,
                              withLocations, os)))
      return failure();
  return success();
}

/// Canonicalises a copy of `op`, which must succeed and leave valid IR.
static FailureOr<OwningOpRef<Operation *>> canonicalized(Operation *op,
                                                         raw_ostream &os) {
  MLIRContext *context = op->getContext();
  std::string diagnostics;
  ScopedDiagnosticHandler handler(context, [&](Diagnostic &diag) {
    llvm::raw_string_ostream dos(diagnostics);
    dos << diag.getLocation() << ": " << diag << "\n";
    return success();
  });
  OwningOpRef<Operation *> copy(op->clone());
  PassManager pm(context);
  pm.addPass(createCanonicalizerPass());
  if (succeeded(pm.run(copy.get())))
    return copy;
  os << "canonicalisation failed or left invalid IR\n" << diagnostics;
  os << "--- input ---\n" << printCustom(op, false) << "\n";
  return failure();
}

LogicalResult checkRoundTrip(Operation *op, raw_ostream &os,
                             const CheckOptions &options) {
  for (bool withLocations : {false, true})
    if (failed(checkPrints(op, withLocations, options, os)))
      return failure();
  if (!options.canonicalize)
    return success();
  FailureOr<OwningOpRef<Operation *>> result = canonicalized(op, os);
  if (failed(result))
    return failure();
  CheckOptions once = options;
  once.canonicalize = false;
  if (succeeded(checkRoundTrip(result->get(), os, once)))
    return success();
  os << "(after canonicalisation of)\n" << printCustom(op, false) << "\n";
  return failure();
}

} // namespace vantric::ostrel::roundtrip
