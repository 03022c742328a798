//===- InlineStaticBlocks.cpp - Static blocks replaced by their bodies ----===//

#include "ostrel/Transforms/Passes.h"

#include "BehaviourLowering.h"
#include "PassOptions.h"

namespace vantric::ostrel {
#define GEN_PASS_DEF_INLINESTATICBLOCKS
#include "ostrel/Transforms/Passes.h.inc"
} // namespace vantric::ostrel

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {
struct InlineStaticBlocksPass
    : public OptionCheckedPass<InlineStaticBlocksPass,
                               vantric::ostrel::impl::InlineStaticBlocksBase<
                                   InlineStaticBlocksPass>> {
  void runOnOperation() override {
    // A design nested in a unit is inlined with the design holding it.
    getOperation()->walk<WalkOrder::PreOrder>([&](DesignOp design) {
      behaviour::inlineStaticBlocks(design);
      return WalkResult::skip();
    });
  }
};
} // namespace
