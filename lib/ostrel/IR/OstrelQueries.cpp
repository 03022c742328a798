//===- OstrelQueries.cpp - Questions a host asks about a design -----------===//

#include "ostrel/IR/OstrelQueries.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

// Resolves the steps of an ostrel.path in order against the inner-symbol namespace and hands each
// one to a callback, which may stop the walk by failing. The verifier runs on that walk and
// reports steps that do not resolve. The child lookup gives null for a step that is not a child
// step or has no starting scope.
Operation *
ResolvedPathStep::lookupChild(const brell::InnerRefNamespace &ns) const {
  ScopeOpInterface scope = from;
  if (!isChild() || !scope)
    return nullptr;
  return ns.lookupInnerSymIn(scope.getBodyBlock(), step.getChild().getAttr());
}

LogicalResult vantric::ostrel::walkPathSteps(
    PathOp path, const brell::InnerRefNamespace &ns,
    function_ref<LogicalResult(const ResolvedPathStep &)> callback) {
  ArrayAttr steps = path.getPathAttr();
  if (!steps)
    return success();
  // One object is refilled for every step, so a callback must copy what it needs later.
  ResolvedPathStep resolved;
  resolved.from = path->getParentOfType<ScopeOpInterface>();
  for (auto [index, attr] : llvm::enumerate(steps)) {
    auto step = dyn_cast<PathStepAttr>(attr);
    // An attribute of another kind ends the walk with success; later steps are not visited.
    if (!step)
      break;
    resolved.index = index;
    resolved.step = step;
    resolved.type = dyn_cast<ScopeRefType>(step.getType());
    // A null type or reference leaves the target null, and the callback still runs.
    resolved.ref = resolved.type ? resolved.type.getScopeRef() : nullptr;
    resolved.target = resolved.ref ? ns.lookupOp(resolved.ref) : nullptr;
    if (failed(callback(resolved)))
      return failure();
    resolved.from = resolved.getTargetUnit();
  }
  return success();
}

LogicalResult
vantric::ostrel::verifyPathSteps(PathOp path,
                                 const brell::InnerRefNamespace &ns) {
  if (path.getPath().empty())
    return path.emitOpError("ostrel.path must have at least one step");
  ScopeRefType lastType;
  if (failed(walkPathSteps(
          path, ns, [&](const ResolvedPathStep &step) -> LogicalResult {
            // The parser only makes checked steps; a step built unchecked may
            // carry another type.
            lastType = step.type;
            if (!lastType)
              return path.emitOpError(
                  "ostrel.step type must be an !ostrel.scoperef type");
            if (step.ref && !step.target)
              return path.emitOpError("ostrel.step scoperef symbol '@")
                     << step.ref.getName().getValue() << "' does not exist";
            return success();
          })))
    return failure();
  // Only the last step must name a symbol: types (opaque, @A) pass if @A exists, while (@A,
  // opaque) fail here.
  if (!lastType || !lastType.getScopeRef())
    return path.emitOpError(
        "last ostrel.step in path must specify a symbol for the scoperef");
  return success();
}
