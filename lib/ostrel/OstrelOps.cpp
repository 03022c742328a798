//===- OstrelOps.cpp - ostrel operations ----------------------------------===//
//
// The operation frame, the interfaces, result naming and the operations of
// the design hierarchy, ports and variables, and methods and blocks, in that
// order.
//
//===----------------------------------------------------------------------===//

#include "ostrel/OstrelOps.h"

#include "support/ParsingUtils.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/PatternMatch.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::InnerRefAttr;
using brell::InnerRefNamespace;
using brell::InnerSymAttr;

//===----------------------------------------------------------------------===//
// Interfaces
//===----------------------------------------------------------------------===//

#include "ostrel/OstrelInterfaces.cpp.inc"

LogicalResult vantric::ostrel::verifyScopeOpInterface(Operation *op) {
  if (!isa<brell::InnerSymbolOpInterface>(op))
    return op->emitOpError("must implement 'InnerSymbolOpInterface'");
  return success();
}

Operation *vantric::ostrel::detail::lookupInnerSymInScope(Block *body,
                                                          StringRef name) {
  if (!body)
    return nullptr;
  for (Operation &op : *body) {
    auto symOp = dyn_cast<brell::InnerSymbolOpInterface>(&op);
    if (!symOp)
      continue;
    std::optional<StringRef> innerName = symOp.getInnerName();
    if (innerName && *innerName == name)
      return &op;
  }
  return nullptr;
}

//===----------------------------------------------------------------------===//
// Result naming
//===----------------------------------------------------------------------===//

/// Appends the derived name of `value`: what the reference points to, so
/// that printed IR reads like a path through the design.
static llvm::raw_string_ostream &genValueName(llvm::raw_string_ostream &os,
                                              Value value) {
  Operation *op = value.getDefiningOp();
  if (!op) {
    // A block argument has no declaration to be named after.
    os << "arg" << cast<BlockArgument>(value).getArgNumber();
    return os;
  }
  if (auto inst = dyn_cast<InstanceOp>(op)) {
    if (InnerSymAttr sym = inst.getInnerSymAttr())
      os << sym.getSymIfExists(0).getValue();
  } else if (auto inst = dyn_cast<ContainerInstanceOp>(op)) {
    if (InnerSymAttr sym = inst.getInnerSymAttr())
      os << sym.getSymIfExists(0).getValue();
  } else if (auto port = dyn_cast<PortOpInterface>(op)) {
    os << port.getNameHint();
  } else if (auto path = dyn_cast<PathOp>(op)) {
    llvm::interleave(
        path.getPath().getAsRange<PathStepAttr>(), os,
        [&](PathStepAttr step) {
          if (step.getDirection() == PathDirection::Child && step.getChild())
            os << step.getChild().getRootReference().getValue();
          else if (step.getDirection() == PathDirection::Parent)
            os << "parent";
        },
        ".");
  } else {
    op->emitOpError("unhandled value type");
  }
  return os;
}

/// The derived name of `value` as a string attribute.
static StringAttr genValueNameAttr(Value value) {
  std::string name;
  llvm::raw_string_ostream os(name);
  genValueName(os, value);
  return StringAttr::get(value.getContext(), name);
}

//===----------------------------------------------------------------------===//
// Design hierarchy
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// ClassOp and ContainerOp

RegionKind ClassOp::getRegionKind(unsigned) { return RegionKind::Graph; }

StringAttr ClassOp::getModuleNameAttr() { return getNameAttr(); }

RegionKind ContainerOp::getRegionKind(unsigned) { return RegionKind::Graph; }

StringAttr ContainerOp::getModuleNameAttr() {
  InnerSymAttr sym = getInnerSymAttr();
  return sym ? sym.getSymName() : StringAttr();
}

void ContainerOp::build(OpBuilder &builder, OperationState &state,
                        InnerSymAttr innerSym, bool isTopLevel,
                        StringAttr name) {
  Properties &props = state.getOrAddProperties<Properties>();
  props.inner_sym = innerSym;
  if (isTopLevel)
    props.isTopLevel = builder.getUnitAttr();
  if (name)
    props.name = name;
  state.addRegion()->emplaceBlock();
}

//===----------------------------------------------------------------------===//
// InstanceOp and ContainerInstanceOp

/// The target of an instance; the result type, which is not written, is the
/// scope reference naming it.
static ParseResult parseInstanceTarget(OpAsmParser &parser,
                                       InnerRefAttr &targetName,
                                       Type &resultType) {
  if (parser.parseCustomAttributeWithFallback(targetName))
    return failure();
  resultType = ScopeRefType::get(parser.getContext(), targetName);
  return success();
}

static void printInstanceTarget(OpAsmPrinter &printer, Operation *,
                                InnerRefAttr targetName, Type) {
  printer.printStrippedAttrOrType(targetName);
}

namespace {
/// What the two instance operations share, by their target's class.
template <typename InstanceT, typename TargetT>
struct InstanceImpl {
  static TargetT getTarget(InstanceT op, const InnerRefNamespace &ns) {
    return dyn_cast_or_null<TargetT>(ns.lookupOp(op.getTargetNameAttr()));
  }

  static LogicalResult verifyInnerRefs(InstanceT op, InnerRefNamespace &ns) {
    if (getTarget(op, ns))
      return success();
    return op.emitOpError("'") << op.getTargetNameAttr() << "' does not exist";
  }

  static StringAttr getInstanceNameAttr(InstanceT op) {
    InnerSymAttr sym = op.getInnerSymAttr();
    return sym ? sym.getSymIfExists(0) : StringAttr();
  }

  static ArrayAttr getReferencedModuleNamesAttr(InstanceT op) {
    InnerRefAttr target = op.getTargetNameAttr();
    if (!target)
      return ArrayAttr::get(op.getContext(), {});
    return ArrayAttr::get(op.getContext(), {target.getName()});
  }
};
using ClassInstance = InstanceImpl<InstanceOp, ClassOp>;
using ContainerInstance = InstanceImpl<ContainerInstanceOp, ContainerOp>;
} // namespace

ClassOp InstanceOp::getClass(const InnerRefNamespace &ns) {
  return ClassInstance::getTarget(*this, ns);
}

Operation *InstanceOp::getReferencedModule(const InnerRefNamespace &ns) {
  return getClass(ns);
}

LogicalResult InstanceOp::verifyInnerRefs(InnerRefNamespace &ns) {
  return ClassInstance::verifyInnerRefs(*this, ns);
}

StringAttr InstanceOp::getInstanceNameAttr() {
  return ClassInstance::getInstanceNameAttr(*this);
}

StringRef InstanceOp::getInstanceName() {
  StringAttr name = getInstanceNameAttr();
  return name ? name.getValue() : StringRef();
}

ArrayAttr InstanceOp::getReferencedModuleNamesAttr() {
  return ClassInstance::getReferencedModuleNamesAttr(*this);
}

void InstanceOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getResult(), genValueNameAttr(getResult()));
}

ContainerOp ContainerInstanceOp::getContainer(const InnerRefNamespace &ns) {
  return ContainerInstance::getTarget(*this, ns);
}

Operation *
ContainerInstanceOp::getReferencedModule(const InnerRefNamespace &ns) {
  return getContainer(ns);
}

LogicalResult ContainerInstanceOp::verifyInnerRefs(InnerRefNamespace &ns) {
  return ContainerInstance::verifyInnerRefs(*this, ns);
}

StringAttr ContainerInstanceOp::getInstanceNameAttr() {
  return ContainerInstance::getInstanceNameAttr(*this);
}

StringRef ContainerInstanceOp::getInstanceName() {
  StringAttr name = getInstanceNameAttr();
  return name ? name.getValue() : StringRef();
}

ArrayAttr ContainerInstanceOp::getReferencedModuleNamesAttr() {
  return ContainerInstance::getReferencedModuleNamesAttr(*this);
}

void ContainerInstanceOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getResult(), genValueNameAttr(getResult()));
}

//===----------------------------------------------------------------------===//
// PathOp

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

static void printPathSteps(OpAsmPrinter &printer, Operation *, ArrayAttr path) {
  printer.printAttributeWithoutType(path);
}

LogicalResult PathOp::inferReturnTypes(
    MLIRContext *context, std::optional<Location> location,
    ValueRange operands, DictionaryAttr attributes, OpaqueProperties properties,
    RegionRange regions, SmallVectorImpl<Type> &inferredReturnTypes) {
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
  ArrayAttr path = getPath();
  if (path.empty())
    return emitOpError("ostrel.path must have at least one step");
  ScopeRefType lastType;
  for (auto step : path.getAsRange<PathStepAttr>()) {
    // The parser only makes checked steps; a step built unchecked may carry
    // another type.
    lastType = dyn_cast<ScopeRefType>(step.getType());
    if (!lastType)
      return emitOpError("ostrel.step type must be an !ostrel.scoperef type");
    InnerRefAttr ref = lastType.getScopeRef();
    if (!ref)
      continue;
    if (!ns.lookupOp(ref))
      return emitOpError("ostrel.step scoperef symbol '@")
             << ref.getName().getValue() << "' does not exist";
  }
  if (!lastType.getScopeRef())
    return emitOpError(
        "last ostrel.step in path must specify a symbol for the scoperef");
  return success();
}

void PathOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getResult(), genValueNameAttr(getResult()));
}

/// A one-step path into a container instance of the enclosing scope is that
/// instance's result.
LogicalResult PathOp::canonicalize(PathOp op, PatternRewriter &rewriter) {
  ArrayAttr path = op.getPath();
  if (path.size() != 1)
    return failure();
  auto step = dyn_cast<PathStepAttr>(path[0]);
  if (!step || step.getDirection() != PathDirection::Child || !step.getChild())
    return failure();
  auto scope = dyn_cast_or_null<ScopeOpInterface>(op->getParentOp());
  if (!scope)
    return failure();
  auto instance = dyn_cast_or_null<ContainerInstanceOp>(scope.lookupInnerSym(
      step.getChild().getRootReference().getValue()));
  if (!instance)
    return failure();
  rewriter.replaceOp(op, instance.getResult());
  return success();
}

//===----------------------------------------------------------------------===//
// Ports and variables
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Methods and blocks
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Generated operation definitions
//===----------------------------------------------------------------------===//

#define GET_OP_CLASSES
#include "ostrel/OstrelOps.cpp.inc"
