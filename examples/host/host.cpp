//===- host.cpp - A host tool using the installed ostrel library ----------===//
//
// Loads the ostrel dialect into a context, parses and verifies a design
// file, adds a design built with the C++ builders (its inner names handed
// out by an InnerSymbolNamespace), asks a DesignIndex about it, verifies the
// whole module again and prints it.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Analysis/DesignIndex.h"
#include "ostrel/IR/OstrelDialect.h"
#include "ostrel/IR/OstrelOps.h"
#include "ostrel/IR/OstrelQueries.h"
#include "ostrel/InitAllDialects.h"
#include "ostrel/Transforms/Passes.h"

#include "brell/InnerSymbolNamespace.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Pass/PassRegistry.h"

#include "llvm/Support/raw_ostream.h"

using namespace mlir;
using namespace vantric;

/// Builds, at the end of `module`:
///
///   ostrel.design @host {
///     ostrel.class "adder" sym @Adder {
///       %in = ostrel.port.input "in" sym @in : i32
///     }
///     ostrel.container sym @Core top_level {
///       %adder = ostrel.instance @adder, <@host::@Adder>
///       %adder.in.ref = ostrel.get_port %adder, @in
///           : !ostrel.scoperef<@host::@Adder> -> !ostrel.portref<in i32>
///     }
///   }
static void buildHostDesign(ModuleOp module) {
  auto builder = OpBuilder::atBlockEnd(module.getBody());
  Location loc = builder.getUnknownLoc();

  // The design with its body block.
  auto design = ostrel::DesignOp::create(builder, loc, "host", {});
  builder.setInsertionPointToStart(&design.getBody().front());
  // Inner names are unique in the whole design: a frontend takes each from
  // the design's namespace and keeps what the user wrote as display name.
  brell::InnerSymbolNamespace names(design);

  // The class with its body block.
  auto adder = ostrel::ClassOp::create(builder, loc, names.newName("Adder"),
                                       builder.getStringAttr("adder"));
  builder.setInsertionPointToStart(&adder.getBody().front());
  // The port's reference type, !ostrel.portref<in i32>, is inferred.
  auto in = ostrel::InputPortOp::create(builder, loc, names.newName("in"),
                                        builder.getI32Type(),
                                        builder.getStringAttr("in"));

  builder.setInsertionPointAfter(adder);
  auto core = ostrel::ContainerOp::create(builder, loc, names.newName("Core"),
                                          /*isTopLevel=*/true, StringAttr());
  builder.setInsertionPointToStart(&core.getBody().front());
  // The target reference, <@host::@Adder>, and the result type come from
  // the class.
  auto instance =
      ostrel::InstanceOp::create(builder, loc, names.newName("adder"), adder);
  auto scope = cast<ostrel::ScopeRefType>(instance.getResult().getType());
  llvm::outs() << "instance result: " << scope
               << " (opaque: " << ostrel::isOpaqueScopeRefType(scope) << ")\n";

  // Reaching the port through the instance: name, type and direction come
  // from the port.
  auto access =
      ostrel::GetPortOp::create(builder, loc, instance.getResult(), in);
  llvm::outs() << "port access: " << access.getType() << "\n";
}

/// Asks the index of the design `name` in `module` who instantiates each
/// unit and who reaches each port.
static void reportUses(ModuleOp module, StringRef name) {
  auto design = module.lookupSymbol<ostrel::DesignOp>(name);
  ostrel::DesignIndex index(design);
  for (auto unit : design.getBody().getOps<ostrel::ScopeOpInterface>()) {
    llvm::outs() << "@" << unit.getScopeName().getValue() << ": "
                 << index.getInstancesOf(unit).size() << " instance(s)\n";
    for (ostrel::PortOpInterface port : ostrel::getPorts(unit))
      llvm::outs() << "  port @"
                   << brell::InnerSymbolTable::getInnerSymbol(port).getValue()
                   << ": " << index.getPortAccesses(port).size()
                   << " access(es)\n";
  }
}

/// Runs the library's design checks on every design of `module` at once:
/// through the pass's factory, or through a pipeline parsed from text as a
/// driver would, once the passes are registered. Findings go to the
/// context's diagnostics (stderr).
static LogicalResult checkDesigns(ModuleOp module) {
  PassManager pm(module.getContext());
  pm.addPass(ostrel::createCheckDesign());
  if (failed(pm.run(module)))
    return failure();
  ostrel::registerOstrelPasses();
  PassManager parsed(module.getContext());
  if (failed(parsePassPipeline("builtin.module(ostrel-check)", parsed)))
    return failure();
  return parsed.run(module);
}

int main(int argc, char **argv) {
  if (argc != 2) {
    llvm::errs() << "usage: " << argv[0] << " <design.mlir>\n";
    return 2;
  }

  // The dialects the design files use: ostrel and its sibling layers (tamb
  // values in static blocks), arith for computing and memrefs for variables.
  DialectRegistry registry;
  ostrel::registerOstrelDialects(registry);
  MLIRContext context(registry);
  context.loadDialect<ostrel::OstrelDialect>();

  // Parsing verifies both phases; a second explicit run shows the call a
  // host makes after changing IR.
  OwningOpRef<ModuleOp> module = parseSourceFile<ModuleOp>(argv[1], &context);
  if (!module)
    return 1;
  if (failed(verify(*module)))
    return 1;
  llvm::outs() << "parsed and verified: " << argv[1] << "\n";

  buildHostDesign(*module);
  if (failed(verify(*module)))
    return 1;
  llvm::outs() << "built and verified\n";
  reportUses(*module, "host");
  module->print(llvm::outs());
  llvm::outs() << "ostrel-check: "
               << (succeeded(checkDesigns(*module)) ? "passed" : "failed")
               << "\n";
  return 0;
}
