//===- TranslateRegistration.cpp - `--export-verilog` ---------------------===//
//
// The export as a translation of MLIR's translation registry, for drivers
// built on `mlirTranslateMain`, with its options.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Target/ExportVerilog.h"

#include "ostrel/InitAllDialects.h"

#include "quon/QuonDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Tools/ParseUtilities.h"
#include "mlir/Tools/mlir-translate/Translation.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/CommandLine.h"
#include "llvm/Support/SourceMgr.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

/// Whether the translation main was asked for an implicit top-level module,
/// as `--no-implicit-module` leaves out.
static bool insertImplicitModule() {
  auto &options = llvm::cl::getRegisteredOptions();
  auto it = options.find("no-implicit-module");
  return it == options.end() ||
         !static_cast<llvm::cl::opt<bool> *>(it->second)->getValue();
}

/// The name the text gives the one result of the operation at `loc`:
/// `%sum` in `%sum = arith.addi ...`, read back from the text before the
/// operation on its line. Empty when there is none, or it is a number, which
/// only counts results.
static StringRef findResultName(llvm::SourceMgr &sourceMgr,
                                FileLineColLoc loc) {
  unsigned buffer = sourceMgr.getMainFileID();
  const llvm::MemoryBuffer *memory = sourceMgr.getMemoryBuffer(buffer);
  if (memory->getBufferIdentifier() != loc.getFilename().getValue())
    return {};
  SMLoc at =
      sourceMgr.FindLocForLineAndColumn(buffer, loc.getLine(), loc.getColumn());
  if (!at.isValid())
    return {};
  StringRef before(memory->getBufferStart(),
                   at.getPointer() - memory->getBufferStart());
  before = before.substr(before.find_last_of('\n') + 1).rtrim();
  if (!before.consume_back("="))
    return {};
  before = before.rtrim();
  size_t start = before.find_last_of('%');
  if (start == StringRef::npos || before.substr(0, start).trim().size())
    return {};
  StringRef name = before.substr(start + 1);
  auto isNameChar = [](char c) {
    return llvm::isAlnum(c) || c == '_' || c == '$' || c == '.' || c == '-';
  };
  if (name.empty() || !llvm::all_of(name, isNameChar) ||
      llvm::all_of(name, llvm::isDigit))
    return {};
  return name;
}

/// Gives every `arith` operation and register whose result the text names a
/// location of that name, the IR's name for the value, which the export
/// writes as the net's or register's name.
static void recordResultNames(ModuleOp module, llvm::SourceMgr &sourceMgr) {
  MLIRContext *context = module.getContext();
  module.walk([&](Operation *op) {
    if (op->getNumResults() != 1 ||
        !(isa<quon::RegOp>(op) ||
          isa_and_nonnull<arith::ArithDialect>(op->getDialect())))
      return;
    auto file = dyn_cast<FileLineColLoc>(op->getLoc());
    if (!file)
      return;
    StringRef name = findResultName(sourceMgr, file);
    if (!name.empty())
      op->setLoc(NameLoc::get(StringAttr::get(context, name), file));
  });
}

void vantric::ostrel::registerOstrelTranslations() {
  static llvm::cl::OptionCategory category(
      "Verilog export options (with --export-verilog)");
  static llvm::cl::list<std::string> top(
      "top",
      llvm::cl::desc("Export the units of these names as the roots, "
                     "instead of the designs' top-level units"),
      llvm::cl::value_desc("name"), llvm::cl::CommaSeparated,
      llvm::cl::cat(category));
  static llvm::cl::opt<std::string> splitDirectory(
      "split-verilog",
      llvm::cl::desc("Write one <module>.sv per module and a filelist.f in "
                     "compile order to this directory, instead of the "
                     "output file"),
      llvm::cl::value_desc("directory"), llvm::cl::cat(category));
  static llvm::cl::opt<bool> stripLocations(
      "strip-locations",
      llvm::cl::desc("Leave out the source location comments"),
      llvm::cl::cat(category));
  static llvm::cl::opt<bool> noHeader(
      "no-header",
      llvm::cl::desc("Leave out the header line naming the tool and input"),
      llvm::cl::cat(category));
  static llvm::cl::opt<bool> noDefaultNettype(
      "no-default-nettype",
      llvm::cl::desc("Leave out `default_nettype none at the top and "
                     "`default_nettype wire at the end"),
      llvm::cl::cat(category));

  // Parses with verification on, like every translation out of MLIR, and
  // tells the export so, which then does not verify a second time.
  static TranslateRegistration exportRegistration(
      "export-verilog", "Write the hardware of ostrel designs as Verilog",
      [](const std::shared_ptr<llvm::SourceMgr> &sourceMgr, raw_ostream &os,
         MLIRContext *context) -> LogicalResult {
        DialectRegistry registry;
        registerOstrelDialects(registry);
        context->appendDialectRegistry(registry);
        OwningOpRef<Operation *> op = parseSourceFileForTool(
            sourceMgr, ParserConfig(context, /*verifyAfterParse=*/true),
            insertImplicitModule());
        if (!op)
          return failure();
        auto module = dyn_cast<ModuleOp>(*op);
        if (!module)
          return (*op)->emitError("expects a builtin.module to export");
        recordResultNames(module, *sourceMgr);
        ExportVerilogOptions options;
        options.moduleIsVerified = true;
        options.topUnits.assign(top.begin(), top.end());
        options.toolName = "ostrel-translate";
        // A chunk of --split-input-file is named after its file and line.
        StringRef input = sourceMgr->getMemoryBuffer(sourceMgr->getMainFileID())
                              ->getBufferIdentifier();
        if (input.consume_front("within split at "))
          input = input.rsplit(':').first;
        options.inputName = input.str();
        options.emitHeader = !noHeader;
        options.emitDefaultNettype = !noDefaultNettype;
        options.stripLocations = stripLocations;
        if (!splitDirectory.empty())
          return exportSplitVerilog(module, splitDirectory, options);
        return exportVerilog(module, os, options);
      });
}
