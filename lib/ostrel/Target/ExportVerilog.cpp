//===- ExportVerilog.cpp - Designs out as Verilog -------------------------===//
//
// The export's pipeline: verify, run the design checks whose findings are
// errors (a design with one has no circuit), work on a copy of the module
// when paths need routing or comparisons deciding, then write one Verilog
// module per unit a root reaches, children before parents, each from its
// body alone (VerilogEmitter.h).
//
// The text goes to a buffer and reaches the stream only when nothing
// failed, so an error leaves no partial file.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Target/ExportVerilog.h"

#include "DecideComparisons.h"
#include "VerilogEmitter.h"
#include "VerilogNames.h"

#include "ostrel/Analysis/Netlist.h"
#include "ostrel/Checks/DesignChecks.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/IR/Verifier.h"
#include "mlir/Pass/PassManager.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/Support/StringSaver.h"
#include "llvm/Support/raw_ostream.h"

#include <deque>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::verilog;

/// Writes the modules of the units the roots of `netlist` reach to `os`,
/// children before parents; fails after reporting what has no hardware
/// form, and then `os` holds part of the file.
static LogicalResult writeFile(ModuleOp module, const Netlist &netlist,
                               raw_ostream &os) {
  FailureOr<SmallVector<InstanceGraphNode *>> order =
      netlist.getReachedUnits(netlist.getRoots());
  // The instantiation-cycles check reports every cycle first.
  if (failed(order))
    return emitError(module.getLoc(), "instantiation cycle");

  llvm::BumpPtrAllocator allocator;
  llvm::StringSaver saver(allocator);
  NameScope moduleNames(allocator);
  std::deque<ModuleInfo> infos;
  DenseMap<InstanceGraphNode *, const ModuleInfo *> written;
  bool ok = true;
  bool first = true;
  for (InstanceGraphNode *node : *order) {
    // Each design resolves its own instances, so a design nested in a unit
    // never mistakes one of its units for an outer one of the same name.
    const InstanceGraph *graph = netlist.getGraphOf(node);
    auto lookupTarget = [&](Operation *instance) -> const ModuleInfo * {
      InstanceRecord *record = graph->lookupInstance(instance);
      return record ? written.lookup(netlist.getTarget(record)) : nullptr;
    };
    ModuleInfo &info = infos.emplace_back();
    info.name = moduleNames.claim(getPreferredName(node->getUnit()));
    if (ok && !first)
      os << "\n";
    first = false;
    ok &= succeeded(emitModule(node->getUnit(), info, lookupTarget, saver, os));
    written[node] = &info;
  }
  return success(ok);
}

LogicalResult
vantric::ostrel::exportVerilog(ModuleOp module, raw_ostream &os,
                               const ExportVerilogOptions &options) {
  if (!options.moduleIsVerified && failed(mlir::verify(module)))
    return failure();

  auto netlist = std::make_unique<Netlist>(module);
  if (runDesignChecks(module, *netlist, getErrorChecks()).hadError)
    return failure();

  // Path routing and deciding comparisons change the IR, so they run on a
  // copy, and the caller's IR stays as it was. After routing, every port
  // access left is one through an instance of the accessing unit.
  OwningOpRef<ModuleOp> copy;
  bool routes = netlist->needsRouting();
  if (routes || hasDecidedComparisons(module)) {
    copy = module.clone();
    if (routes) {
      PassManager routing(module.getContext(), ModuleOp::getOperationName(),
                          OpPassManager::Nesting::Explicit);
      routing.addPass(createRoutePaths());
      if (failed(routing.run(*copy)))
        return failure();
    }
    decideComparisons(*copy);
    netlist = std::make_unique<Netlist>(*copy);
  }

  std::string text;
  llvm::raw_string_ostream textStream(text);
  if (failed(writeFile(copy ? *copy : module, *netlist, textStream)))
    return failure();
  os << text;
  return success();
}
