//===- RoundTrip.cpp - Print / read-back checks on verified IR ------------===//

#include "roundtrip/RoundTrip.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/Bytecode/BytecodeWriter.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OperationSupport.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Transforms/Passes.h"

#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;

namespace vantric::ostrel::roundtrip {

/// The text form of `op`, custom or generic, with or without locations.
static std::string printText(Operation *op, bool generic, bool withLocations) {
  // By default the printer uses the custom form and leaves locations out, so each flag is only
  // ever switched on.
  OpPrintingFlags flags;
  if (generic)
    flags.printGenericOpForm();
  if (withLocations)
    flags.enableDebugInfo();
  std::string text;
  llvm::raw_string_ostream os(text);
  op->print(os, flags);
  return text;
}

std::string printCustom(Operation *op, bool withLocations) {
  return printText(op, /*generic=*/false, withLocations);
}

static std::string printGeneric(Operation *op, bool withLocations) {
  return printText(op, /*generic=*/true, withLocations);
}

static FailureOr<std::string> printBytecode(Operation *op) {
  std::string bytes;
  llvm::raw_string_ostream os(bytes);
  if (failed(writeBytecodeToFile(op, os)))
    return failure();
  return bytes;
}

OwningOpRef<ModuleOp> parseModule(StringRef text, MLIRContext *context,
                                  bool verify, StringRef sourceName) {
  ParserConfig config(context, verify);
  // The buffer reference does not copy the text, so the caller's storage must outlive the parse.
  auto buffer = llvm::MemoryBufferRef(text, sourceName);
  if (!isBytecode(buffer))
    return parseSourceString<ModuleOp>(text, config, sourceName);
  // Bytecode is read into a temporary block first. If reading fails, the block's destructor frees
  // whatever was already read.
  Block block;
  if (failed(readBytecodeFile(buffer, &block, config)))
    return {};
  // A lone module in the block is returned as it is; anything else is wrapped in a new module, as
  // the text parser does. Both input kinds therefore give expectReadBack the same shape.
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
          // Success marks the diagnostic as handled, so it is kept for the report and goes to no
          // other handler.
          return success();
        }) {
    // This setting belongs to the context and not to the dialect registry, so it has to be carried
    // over separately; otherwise IR with unregistered operations would fail to read back.
    context.allowUnregisteredDialects(original->allowsUnregisteredDialects());
  }

  // The member order matters: the handler refers to both members above it, so it is built last and
  // destroyed first, unregistering itself while the context still exists.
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

/// Reads `input` (text or bytecode, described by `what`) back in a fresh
/// context and requires its custom print to be `expected`.
static LogicalResult expectReadBack(MLIRContext *original, bool wasModule,
                                    StringRef what, StringRef input,
                                    StringRef expected, bool withLocations,
                                    raw_ostream &os, bool generic = false) {
  // Declared before the module so that it is destroyed after it: the module's types and attributes
  // live in this context.
  ReadBackContext readBack(original);
  OwningOpRef<ModuleOp> module = parseModule(input, &readBack.context);
  const char *locations = withLocations ? " (with locations)" : "";
  if (!module) {
    os << "round trip failed: the " << what << locations
       << " does not read back\n"
       << readBack.diagnostics;
    // Only text input is dumped, since bytecode is binary and would make the report unreadable.
    if (!isBytecode(llvm::MemoryBufferRef(input, what)))
      os << "--- " << what << " ---\n" << input << "\n";
    return failure();
  }
  // The parser wraps anything but a single module in a new module: compare
  // the operation that was printed.
  Operation *reread = module.get();
  // For an operation that was not a module, the wrapper's first operation is the one to compare.
  // An empty body leaves the wrapper itself, which then shows up as a mismatch.
  if (!wasModule && !module->getBody()->empty())
    reread = &module->getBody()->front();
  std::string actual = generic ? printGeneric(reread, withLocations)
                               : printCustom(reread, withLocations);
  if (actual == expected)
    return success();
  os << "round trip mismatch: the " << what << locations
     << " reads back to a different " << (generic ? "generic" : "custom")
     << " form\n";
  describeMismatch(expected, actual, os);
  if (!readBack.diagnostics.empty())
    os << "diagnostics:\n" << readBack.diagnostics;
  return failure();
}

static LogicalResult checkPrints(Operation *op, bool withLocations,
                                 const CheckOptions &options, raw_ostream &os) {
  MLIRContext *context = op->getContext();
  bool isModule = isa<ModuleOp>(op);
  // This one print is the reference for all three read-backs below; the first of them tests that
  // it is a fixed point.
  std::string reference = printCustom(op, withLocations);
  if (failed(expectReadBack(context, isModule, "custom form", reference,
                            reference, withLocations, os)))
    return failure();
  if (failed(expectReadBack(context, isModule, "generic form",
                            printGeneric(op, withLocations), reference,
                            withLocations, os)))
    return failure();
  FailureOr<std::string> bytecode = printBytecode(op);
  if (failed(bytecode)) {
    os << "round trip failed: the operation cannot be written as bytecode\n";
    return failure();
  }
  if (failed(expectReadBack(context, isModule, "bytecode", *bytecode, reference,
                            withLocations, os)))
    return failure();
  // The stricter comparison ignores locations, so it runs only in the pass without them.
  if (withLocations || !options.compareGenericForms)
    return success();
  // Data that the custom printer drops is missing from both sides of a custom-form comparison and
  // goes unnoticed there. Comparing generic forms exposes it.
  return expectReadBack(context, isModule, "custom form (as IR)", reference,
                        printGeneric(op, false), false, os, /*generic=*/true);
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
  // The clone keeps the caller's operation unchanged, and its owner frees it on failure.
  OwningOpRef<Operation *> copy(op->clone());
  PassManager pm(context);
  pm.addPass(createCanonicalizerPass());
  // The pass manager verifies the IR after the pass by default, so success here also means that
  // the result is valid.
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
  // Clearing this flag ends the recursion after one level: the canonicalised copy gets the same
  // print checks but is not canonicalised again.
  CheckOptions once = options;
  once.canonicalize = false;
  if (succeeded(checkRoundTrip(result->get(), os, once)))
    return success();
  // The recursive call has already described the mismatch in terms of the canonicalised copy, so
  // the original is added to make the failure reproducible.
  os << "(after canonicalisation of)\n" << printCustom(op, false) << "\n";
  return failure();
}

} // namespace vantric::ostrel::roundtrip
