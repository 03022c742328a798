//===- InstanceOps.cpp - Instances and paths ------------------------------===//
//
//   %a = ostrel.instance @a, <@top::@Adder> {...}
//   %c = ostrel.container.instance @c, <@top::@Core> : !ostrel.scoperef {...}
//   %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>] {...}
//
//===----------------------------------------------------------------------===//

#include "OstrelOpsDetail.h"
#include "ostrel/IR/OstrelQueries.h"

#include "mlir/IR/PatternMatch.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::InnerRefAttr;
using brell::InnerRefNamespace;
using brell::InnerSymAttr;

//===----------------------------------------------------------------------===//
// InstanceOp and ContainerInstanceOp
//===----------------------------------------------------------------------===//

/// The target of an instance. The result type is the scope reference naming
/// the target and is not written; an instance built with another scope
/// reference as its result type writes it after a colon, so that it reads
/// back unchanged.
static ParseResult parseInstanceTarget(OpAsmParser &parser,
                                       InnerRefAttr &targetName,
                                       Type &resultType) {
  if (parser.parseCustomAttributeWithFallback(targetName))
    return failure();
  if (succeeded(parser.parseOptionalColon()))
    return parser.parseType(resultType);
  resultType = ScopeRefType::get(parser.getContext(), targetName);
  return success();
}

static void printInstanceTarget(OpAsmPrinter &printer, Operation *op,
                                InnerRefAttr targetName, Type resultType) {
  printer.printStrippedAttrOrType(targetName);
  if (resultType != ScopeRefType::get(op->getContext(), targetName))
    printer << " : " << resultType;
}

template <typename InstanceT>
static ParseResult parseInstanceOp(OpAsmParser &parser,
                                   OperationState &result) {
  auto &props = result.getOrAddProperties<typename InstanceT::Properties>();
  Type resultType;
  if (parser.parseCustomAttributeWithFallback(props.inner_sym, Type{}) ||
      parser.parseComma() ||
      parseInstanceTarget(parser, props.targetName, resultType) ||
      ostrel::detail::parseCheckedAttrDict<InstanceT>(parser, result))
    return failure();
  result.addTypes(resultType);
  return success();
}

template <typename InstanceT>
static void printInstanceOp(InstanceT op, OpAsmPrinter &printer) {
  printer << ' ';
  op.getInnerSymAttr().printInOperation(printer);
  printer << ", ";
  printInstanceTarget(printer, op, op.getTargetNameAttr(),
                      op.getResult().getType());
  ostrel::detail::printAttrDict(printer, op);
}

/// The check of an instance's target against the design: `target` is what
/// it resolves to, null when the target is missing or of another kind.
static LogicalResult verifyInstanceTarget(Operation *op, InnerRefAttr name,
                                          Operation *target) {
  if (target)
    return success();
  return op->emitOpError("'") << name << "' does not exist";
}

/// The instance name: field 0 of the inner symbol.
static StringAttr getInstanceNameOf(InnerSymAttr sym) {
  return sym ? sym.getSymIfExists(0) : StringAttr();
}

/// The unit names an instance refers to, for the instance graph: its
/// target's, or none while the target is unset.
static ArrayAttr getReferencedNames(MLIRContext *context, InnerRefAttr target) {
  if (!target)
    return ArrayAttr::get(context, {});
  return ArrayAttr::get(context, {target.getName()});
}

// The two instance operations differ only in the kind of unit they
// instantiate, `TargetOp`, which `getTarget` returns.
#define OSTREL_DEFINE_INSTANCE_OP(InstanceT, TargetOp, getTarget)              \
  ParseResult InstanceT::parse(OpAsmParser &parser, OperationState &result) {  \
    return parseInstanceOp<InstanceT>(parser, result);                         \
  }                                                                            \
  void InstanceT::print(OpAsmPrinter &printer) {                               \
    printInstanceOp(*this, printer);                                           \
  }                                                                            \
  TargetOp InstanceT::getTarget(const InnerRefNamespace &ns) {                 \
    return dyn_cast_or_null<TargetOp>(ns.lookupOp(getTargetNameAttr()));       \
  }                                                                            \
  Operation *InstanceT::getReferencedModule(const InnerRefNamespace &ns) {     \
    return getTarget(ns);                                                      \
  }                                                                            \
  LogicalResult InstanceT::verifyInnerRefs(InnerRefNamespace &ns) {            \
    return verifyInstanceTarget(*this, getTargetNameAttr(), getTarget(ns));    \
  }                                                                            \
  StringAttr InstanceT::getInstanceNameAttr() {                                \
    return getInstanceNameOf(getInnerSymAttr());                               \
  }                                                                            \
  StringRef InstanceT::getInstanceName() {                                     \
    StringAttr name = getInstanceNameAttr();                                   \
    return name ? name.getValue() : StringRef();                               \
  }                                                                            \
  ArrayAttr InstanceT::getReferencedModuleNamesAttr() {                        \
    return getReferencedNames(getContext(), getTargetNameAttr());              \
  }                                                                            \
  bool InstanceT::hasReferencedModules() {                                     \
    return static_cast<bool>(getTargetNameAttr());                             \
  }

OSTREL_DEFINE_INSTANCE_OP(InstanceOp, ClassOp, getClass)
OSTREL_DEFINE_INSTANCE_OP(ContainerInstanceOp, ContainerOp, getContainer)
#undef OSTREL_DEFINE_INSTANCE_OP

//===----------------------------------------------------------------------===//
// PathOp
//===----------------------------------------------------------------------===//

/// The step array. The result type is inferred from the last step, so a
/// path that has none, or whose elements are not steps, is rejected here
/// with a message rather than by a silent inference failure.
static ParseResult parsePathSteps(OpAsmParser &parser, ArrayAttr &path) {
  SMLoc loc = parser.getCurrentLocation();
  if (parser.parseAttribute(path))
    return failure();
  if (path.empty())
    return parser.emitError(loc, "ostrel.path must have at least one step");
  if (!llvm::all_of(path, llvm::IsaPred<PathStepAttr>))
    return parser.emitError(loc, "'ostrel.path' op attribute 'path' failed "
                                 "to satisfy constraint: Path step array "
                                 "attribute");
  return success();
}

ParseResult PathOp::parse(OpAsmParser &parser, OperationState &result) {
  if (parsePathSteps(parser, result.getOrAddProperties<Properties>().path) ||
      ostrel::detail::parseCheckedAttrDict<PathOp>(parser, result))
    return failure();
  return ostrel::detail::addInferredResultTypes<PathOp>(parser, result);
}

void PathOp::print(OpAsmPrinter &printer) {
  printer << ' ';
  printer.printAttributeWithoutType(getPathAttr());
  ostrel::detail::printAttrDict(printer, *this);
}

void PathOp::build(OpBuilder &builder, OperationState &state,
                   ArrayRef<UnitInstanceOpInterface> instances) {
  MLIRContext *context = builder.getContext();
  SmallVector<Attribute> steps;
  steps.reserve(instances.size());
  for (UnitInstanceOpInterface instance : instances)
    steps.push_back(PathStepAttr::get(
        context, PathDirection::Child,
        ScopeRefType::get(context, instance.getTargetNameAttr()),
        FlatSymbolRefAttr::get(
            brell::InnerSymbolTable::getInnerSymbol(instance))));
  build(builder, state, builder.getArrayAttr(steps));
}

LogicalResult
PathOp::inferReturnTypes(MLIRContext *context, std::optional<Location> location,
                         ValueRange operands, DictionaryAttr attributes,
                         OpaqueProperties properties, RegionRange regions,
                         SmallVectorImpl<Type> &inferredReturnTypes) {
  ArrayAttr path = properties.as<Properties *>()->path;
  if (!path || path.empty())
    return failure();
  auto last = dyn_cast<PathStepAttr>(path[path.size() - 1]);
  if (!last)
    return failure();
  inferredReturnTypes.push_back(last.getType());
  return success();
}

LogicalResult PathOp::verifyInnerRefs(InnerRefNamespace &ns) {
  return verifyPathSteps(*this, ns);
}

/// The operation in the block of `op` whose field-0 inner symbol is `name`,
/// searched outwards from `op`, nearest first. Inner names are unique in a
/// verified design, so this is the scope's child of that name; the search
/// costs the distance to it, where a scan from the start of a wide scope
/// would cost the scope's size for every path in it.
static Operation *findNearbyInnerSym(Operation *op, StringAttr name) {
  auto namesIt = [&](Operation &candidate) {
    auto symOp = dyn_cast<brell::InnerSymbolOpInterface>(candidate);
    return symOp && symOp.getInnerNameAttr() == name;
  };
  Block *block = op->getBlock();
  Block::iterator up(op), down(op);
  while (up != block->begin() || down != block->end()) {
    if (up != block->begin() && namesIt(*--up))
      return &*up;
    if (down != block->end() && ++down != block->end() && namesIt(*down))
      return &*down;
  }
  return nullptr;
}

/// A one-step path into a container instance of the enclosing scope is that
/// instance's result, when that result has the path's type: an instance of
/// another unit, or one with an opaque result, would change what the path's
/// users look up.
LogicalResult PathOp::canonicalize(PathOp op, PatternRewriter &rewriter) {
  ArrayAttr path = op.getPath();
  if (path.size() != 1)
    return failure();
  auto step = dyn_cast<PathStepAttr>(path[0]);
  if (!step || step.getDirection() != PathDirection::Child || !step.getChild())
    return failure();
  if (!isa_and_nonnull<ScopeOpInterface>(op->getParentOp()))
    return failure();
  auto instance = dyn_cast_or_null<ContainerInstanceOp>(
      findNearbyInnerSym(op, step.getChild().getAttr()));
  if (!instance || instance.getResult().getType() != op.getResult().getType())
    return failure();
  rewriter.replaceOp(op, instance.getResult());
  return success();
}
