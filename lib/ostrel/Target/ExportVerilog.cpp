//===- ExportVerilog.cpp - Designs out as Verilog -------------------------===//
//
// The export's pipeline: verify, run the design checks whose findings are
// errors (a design with one has no circuit), work on a copy of the module
// when behaviour needs lowering or paths need routing, decide the values
// that constants and ranges fix, then write one Verilog module per unit a
// root reaches, children before parents, each from its body alone
// (VerilogEmitter.h).
//
// The text goes to buffers and reaches the stream or the files only when
// nothing failed, so an error leaves no partial output.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Target/ExportVerilog.h"

#include "DecideComparisons.h"
#include "VerilogEmitter.h"
#include "VerilogNames.h"

#include "ostrel/Analysis/Netlist.h"
#include "ostrel/Checks/DesignChecks.h"
#include "ostrel/Transforms/Passes.h"
#include "ostrel/Transforms/RoutePaths.h"

#include "mlir/IR/Verifier.h"
#include "mlir/Pass/PassManager.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/StringSet.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/StringSaver.h"
#include "llvm/Support/ToolOutputFile.h"
#include "llvm/Support/raw_ostream.h"

#include <deque>
#include <set>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::verilog;

namespace {
/// One written module: its name and its text.
struct WrittenModule {
  StringRef name;
  std::string text;
};
} // namespace

/// `@design::@unit`, how a warning names a unit.
static std::string getQualifiedName(const Netlist &netlist,
                                    InstanceGraphNode *node) {
  std::string name;
  if (const InstanceGraph *graph = netlist.getGraphOf(node))
    if (DesignOp design = graph->getDesign())
      name += ("@" + design.getSymName() + "::").str();
  if (StringAttr inner = node->getInnerName())
    name += ("@" + inner.getValue()).str();
  return name;
}

/// The roots `options` names, in the order of the names and each name's
/// units in text order; reports a name that no unit has, with the units'
/// names.
static FailureOr<SmallVector<InstanceGraphNode *>>
findNamedRoots(ModuleOp module, const Netlist &netlist,
               const ExportVerilogOptions &options) {
  SmallVector<InstanceGraphNode *> roots;
  llvm::SmallPtrSet<InstanceGraphNode *, 4> taken;
  bool ok = true;
  for (const std::string &wanted : options.topUnits) {
    bool found = false;
    for (const auto &graph : netlist.getDesigns().getGraphs()) {
      for (InstanceGraphNode *node : graph->getNodes()) {
        StringAttr inner = node->getInnerName();
        if (getPreferredName(node->getUnit()) != wanted &&
            (!inner || inner.getValue() != wanted))
          continue;
        found = true;
        if (taken.insert(node).second)
          roots.push_back(node);
      }
    }
    if (found)
      continue;
    ok = false;
    std::set<std::string> candidates;
    for (const auto &graph : netlist.getDesigns().getGraphs())
      for (InstanceGraphNode *node : graph->getNodes())
        candidates.insert(getPreferredName(node->getUnit()).str());
    InFlightDiagnostic diag = emitError(module.getLoc())
                              << "no unit named '" << wanted
                              << "' to export as top; candidates: ";
    if (candidates.empty())
      diag << "none";
    llvm::interleaveComma(candidates, diag);
  }
  if (!ok)
    return failure();
  return roots;
}

/// Writes the modules of the units the roots reach into `modules`, children
/// before parents; fails after reporting what has no hardware form.
static LogicalResult writeModules(ModuleOp module, const Netlist &netlist,
                                  ArrayRef<InstanceGraphNode *> roots,
                                  const EmitterOptions &emitterOptions,
                                  llvm::StringSaver &saver,
                                  std::vector<WrittenModule> &modules) {
  FailureOr<SmallVector<InstanceGraphNode *>> order =
      netlist.getReachedUnits(roots);
  // The instantiation-cycles check reports every cycle first.
  if (failed(order))
    return emitError(module.getLoc(), "instantiation cycle");

  NameScope moduleNames(saver.getAllocator());
  std::deque<ModuleInfo> infos;
  DenseMap<InstanceGraphNode *, const ModuleInfo *> written;
  llvm::SmallPtrSet<InstanceGraphNode *, 8> isRoot(roots.begin(), roots.end());
  // Per legal base of a root's name, the first root that has it.
  llvm::StringMap<std::pair<InstanceGraphNode *, StringRef>> rootBases;
  bool ok = true;
  for (InstanceGraphNode *node : *order) {
    // Each design resolves its own instances, so a design nested in a unit
    // never mistakes one of its units for an outer one of the same name.
    const InstanceGraph *graph = netlist.getGraphOf(node);
    auto lookupTarget = [&](Operation *instance) -> const ModuleInfo * {
      InstanceRecord *record = graph->lookupInstance(instance);
      return record ? written.lookup(netlist.getTarget(record)) : nullptr;
    };
    ModuleInfo &info = infos.emplace_back();
    StringRef wanted = getPreferredName(node->getUnit());
    info.name = moduleNames.claim(wanted);
    if (isRoot.contains(node)) {
      auto [it, first] =
          rootBases.try_emplace(getLegalBase(wanted), node, info.name);
      if (!first)
        mlir::emitWarning(node->getUnit()->getLoc())
            << "top-level units " << getQualifiedName(netlist, it->second.first)
            << " and " << getQualifiedName(netlist, node)
            << " have one module name: they are written as '"
            << it->second.second << "' and '" << info.name << "'";
    }
    std::string text;
    {
      // A string stream writes through on every call unless buffered.
      llvm::raw_string_ostream stream(text);
      stream.SetBufferSize(16384);
      ok &= succeeded(emitModule(node->getUnit(), info, lookupTarget,
                                 emitterOptions, saver, stream));
      stream.flush();
    }
    modules.push_back({info.name, std::move(text)});
    written[node] = &info;
  }
  return success(ok);
}

/// Whether `module` holds behaviour that the lowering turns into structure.
static bool hasBehaviour(ModuleOp module) {
  return module
      ->walk([](Operation *op) {
        return isa<MethodOp, DataflowMethodOp, CallOp, StaticBlockOp,
                   IsolatedStaticBlockOp, InlineStaticBlockBeginOp,
                   InlineStaticBlockEndOp>(op)
                   ? WalkResult::interrupt()
                   : WalkResult::advance();
      })
      .wasInterrupted();
}

/// Writes the modules of `module`'s designs to `modules`: the export's
/// pipeline up to the text.
static LogicalResult exportModules(ModuleOp module,
                                   const ExportVerilogOptions &options,
                                   llvm::StringSaver &saver,
                                   std::vector<WrittenModule> &modules) {
  if (!options.moduleIsVerified && failed(mlir::verify(module)))
    return failure();

  auto netlist = std::make_unique<Netlist>(module);
  if (runDesignChecks(module, *netlist, getErrorChecks()).hadError)
    return failure();

  // Lowering behaviour and routing paths change the IR, so they run on a
  // copy, and the caller's IR stays as it was. After routing, every port
  // access left is one through an instance of the accessing unit.
  OwningOpRef<ModuleOp> copy;
  if (hasBehaviour(module)) {
    copy = module.clone();
    // The passes' output verifies (their tests check it), so it is not
    // verified again here.
    PassManager lowering(module.getContext(), ModuleOp::getOperationName(),
                         OpPassManager::Nesting::Explicit);
    lowering.enableVerifier(false);
    buildBehaviourLoweringPipeline(lowering);
    if (failed(lowering.run(*copy)))
      return failure();
    netlist = std::make_unique<Netlist>(*copy);
  }
  if (netlist->needsRouting()) {
    if (!copy) {
      copy = module.clone();
      netlist = std::make_unique<Netlist>(*copy);
    }
    // Routing adds ports and connections, never a unit or an instance, so
    // the netlist still answers for the structure the emitter reads.
    if (failed(routePaths(*copy, *netlist)))
      return failure();
  }
  ModuleOp exported = copy ? *copy : module;

  SmallVector<InstanceGraphNode *> roots;
  if (options.topUnits.empty()) {
    llvm::append_range(roots, netlist->getRoots());
  } else {
    FailureOr<SmallVector<InstanceGraphNode *>> named =
        findNamedRoots(exported, *netlist, options);
    if (failed(named))
      return failure();
    roots = std::move(*named);
  }

  // What constants and ranges decide is found on the module written, and
  // changes nothing in it: the emitter writes decided values as literals.
  DecidedValues decided(exported);
  EmitterOptions emitterOptions;
  emitterOptions.decided = &decided;
  emitterOptions.locations = !options.stripLocations;
  return writeModules(exported, *netlist, roots, emitterOptions, saver,
                      modules);
}

/// Writes the lines a file starts with: the header and the net type.
static void writePrologue(raw_ostream &os, ModuleOp module,
                          const ExportVerilogOptions &options) {
  if (options.emitHeader) {
    StringRef input = options.inputName;
    if (input.empty()) {
      FileLineColLoc file = findFileLocation(module.getLoc());
      input = file ? file.getFilename().getValue() : "<unknown>";
    }
    os << "// Generated by ";
    writeCommentText(os, options.toolName);
    os << " from ";
    writeCommentText(os, input);
    os << '\n';
  }
  if (options.emitDefaultNettype)
    os << "`default_nettype none\n";
  if (options.emitHeader || options.emitDefaultNettype)
    os << '\n';
}

/// Writes the lines a file ends with.
static void writeEpilogue(raw_ostream &os,
                          const ExportVerilogOptions &options) {
  if (options.emitDefaultNettype)
    os << "\n`default_nettype wire\n";
}

LogicalResult
vantric::ostrel::exportVerilog(ModuleOp module, raw_ostream &os,
                               const ExportVerilogOptions &options) {
  llvm::BumpPtrAllocator allocator;
  llvm::StringSaver saver(allocator);
  std::vector<WrittenModule> modules;
  if (failed(exportModules(module, options, saver, modules)))
    return failure();
  writePrologue(os, module, options);
  for (auto [index, written] : llvm::enumerate(modules)) {
    if (index)
      os << '\n';
    os << written.text;
  }
  writeEpilogue(os, options);
  return success();
}

LogicalResult
vantric::ostrel::exportSplitVerilog(ModuleOp module, StringRef directory,
                                    const ExportVerilogOptions &options) {
  llvm::BumpPtrAllocator allocator;
  llvm::StringSaver saver(allocator);
  std::vector<WrittenModule> modules;
  if (failed(exportModules(module, options, saver, modules)))
    return failure();
  if (std::error_code error = llvm::sys::fs::create_directories(directory))
    return emitError(module.getLoc()) << "cannot create directory '"
                                      << directory << "': " << error.message();
  // Each file is written whole before it replaces one of the same name.
  auto writeFile =
      [&](StringRef name,
          llvm::function_ref<void(raw_ostream &)> write) -> LogicalResult {
    SmallString<128> path(directory);
    llvm::sys::path::append(path, name);
    std::error_code error;
    llvm::ToolOutputFile file(path, error, llvm::sys::fs::OF_None);
    if (!error) {
      write(file.os());
      file.os().close();
      if (!file.os().has_error()) {
        file.keep();
        return success();
      }
      error = file.os().error();
      file.os().clear_error();
    }
    return emitError(module.getLoc())
           << "cannot write '" << path << "': " << error.message();
  };
  std::string list;
  for (const WrittenModule &written : modules) {
    std::string name = (written.name + ".sv").str();
    if (failed(writeFile(name, [&](raw_ostream &os) {
          writePrologue(os, module, options);
          os << written.text;
          writeEpilogue(os, options);
        })))
      return failure();
    list += name + "\n";
  }
  return writeFile("filelist.f", [&](raw_ostream &os) { os << list; });
}
