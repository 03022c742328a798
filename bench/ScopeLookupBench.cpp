//===- ScopeLookupBench.cpp - Costs of finding a scope's children ---------===//
//
// A class of K instances; each benchmark finds its children by inner name:
// by scanning the body (what a scope's lookupInnerSym does), through the
// design's inner-symbol table (InnerRefNamespace::lookupInnerSymIn), and the
// cost of building that table and of verifying the whole design.
//
//===----------------------------------------------------------------------===//

#include "brell/InnerSymbolTable.h"
#include "ostrel/IR/OstrelOps.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"

#include "benchmark/benchmark.h"

#include <string>
#include <vector>

using namespace mlir;
using namespace vantric;

namespace {

/// A parsed design whose class `@Big` holds `size` instances `@n<i>`.
struct Fixture {
  explicit Fixture(int64_t size) {
    context.loadDialect<ostrel::OstrelDialect>();
    std::string text = "ostrel.design @top {\n  ostrel.class sym @A {}\n"
                       "  ostrel.class sym @Big {\n";
    for (int64_t i = 0; i < size; ++i)
      text += "    %n" + std::to_string(i) + " = ostrel.instance @n" +
              std::to_string(i) + ", <@top::@A>\n";
    text += "  }\n}\n";
    module = parseSourceString<ModuleOp>(text, &context);
    module->walk([&](ostrel::ClassOp op) {
      if (op.getInnerSym().getSymName().getValue() == "Big")
        body = op.getBodyBlock();
    });
    module->walk([&](ostrel::DesignOp op) { design = op; });
    // Names looked up, in an order that jumps around the body.
    for (int64_t i = 0; i < size; ++i)
      names.push_back(
          StringAttr::get(&context, "n" + std::to_string((i * 7919) % size)));
  }

  MLIRContext context;
  OwningOpRef<ModuleOp> module;
  Operation *design = nullptr;
  Block *body = nullptr;
  std::vector<StringAttr> names;
};

void BM_ScanBody(benchmark::State &state) {
  Fixture f(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    StringAttr name = f.names[i++ % f.names.size()];
    benchmark::DoNotOptimize(
        ostrel::detail::lookupInnerSymInScope(f.body, name.getValue()));
  }
}

void BM_TableLookup(benchmark::State &state) {
  Fixture f(state.range(0));
  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(f.module.get(), tables);
  size_t i = 0;
  for (auto _ : state) {
    StringAttr name = f.names[i++ % f.names.size()];
    benchmark::DoNotOptimize(ns.lookupInnerSymIn(f.body, name));
  }
}

void BM_BuildTable(benchmark::State &state) {
  Fixture f(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(brell::InnerSymbolTable(f.design));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_VerifyDesign(benchmark::State &state) {
  Fixture f(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(verify(f.module.get()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ScanBody)->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(BM_TableLookup)->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(BM_BuildTable)->RangeMultiplier(10)->Range(100, 100000);
BENCHMARK(BM_VerifyDesign)->RangeMultiplier(10)->Range(100, 100000);

} // namespace

BENCHMARK_MAIN();
