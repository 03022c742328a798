//===- CheckDesign.cpp - The design checks as a pass ----------------------===//
//
// `ostrel-check` runs the design checks (ostrel/Checks/DesignChecks.h) over
// every design of the module, on the module's netlist, and reports what
// they found: the findings themselves, how many `max-findings` left out,
// and with `stats` one line per check.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Analysis/Netlist.h"
#include "ostrel/Checks/DesignChecks.h"
#include "ostrel/Transforms/Passes.h"

#include "PassOptions.h"

namespace vantric::ostrel {
#define GEN_PASS_DEF_CHECKDESIGN
#include "ostrel/Transforms/Passes.h.inc"
} // namespace vantric::ostrel

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {
struct CheckDesignPass
    : public OptionCheckedPass<
          CheckDesignPass,
          vantric::ostrel::impl::CheckDesignBase<CheckDesignPass>> {
  using OptionCheckedPass::OptionCheckedPass;

  LogicalResult verifyOptions(OptionErrorFn report) const {
    for (const std::string &name : checks) {
      if (lookupCheck(name))
        continue;
      std::string known;
      for (CheckKind kind : getAllChecks())
        known +=
            ("\n  " + getCheckName(kind) + ": " + getCheckSummary(kind)).str();
      return report("unknown check '" + name + "'; the checks are:" + known);
    }
    return success();
  }

  void runOnOperation() override {
    SmallVector<CheckKind> selected;
    for (const std::string &name : checks)
      selected.push_back(*lookupCheck(name));
    if (selected.empty())
      llvm::append_range(selected, getAllChecks());

    auto &netlist = getAnalysis<Netlist>();
    DesignCheckResult result = runDesignChecks(
        getOperation(), netlist, selected, {/*maxFindings=*/maxFindings});

    raw_ostream &os = llvm::errs();
    if (result.leftOut)
      os << getArgument() << ": " << counted(result.leftOut, "more finding")
         << " left out (max-findings=" << maxFindings << ")\n";
    if (stats)
      for (CheckKind kind : getAllChecks()) {
        if (!llvm::is_contained(selected, kind))
          continue;
        const CheckStats &counts = result.stats[static_cast<unsigned>(kind)];
        os << getArgument() << ": " << getCheckName(kind) << ": "
           << counted(counts.units, "unit") << ", "
           << counted(counts.instances, "instance") << ", "
           << counted(counts.ports, "port") << " looked at; "
           << counted(counts.findings, "finding") << "\n";
      }
    if (result.hadError)
      signalPassFailure();
    markAllAnalysesPreserved();
  }

private:
  /// `<count> <noun>`, the noun in the plural unless the count is one.
  static std::string counted(unsigned count, StringRef noun) {
    return (Twine(count) + " " + noun + (count == 1 ? "" : "s")).str();
  }
};
} // namespace
