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
// Ports and variables
//===----------------------------------------------------------------------===//

bool vantric::ostrel::isTokenType(Type type) {
  return type && type.getAbstractType().getName().ends_with(".token");
}

// TEMPORARY until the shared naming routine lands from main.
static StringAttr genValueNameAttr(Value value) {
  Operation *op = value.getDefiningOp();
  if (auto port = dyn_cast_or_null<PortOpInterface>(op))
    return port.getNameHintAttr();
  return StringAttr::get(value.getContext(), "");
}

/// Whether `op` stands directly in the body block of `scope`.
static bool isInScopeBody(Operation *op, Operation *scope) {
  Block *block = op->getBlock();
  if (!block || block->getParentOp() != scope)
    return false;
  Region *region = block->getParent();
  return region == &scope->getRegion(0) && block == &region->front();
}

/// The operation named `name` directly in the body of the scope that
/// `scopeRef` names, or null. Inner names are unique in a design, so the
/// design's inner-symbol table finds the one operation of that name without
/// a scan of the body; it is the body's child of that name exactly when it
/// stands in the body.
static Operation *lookupScopeChild(const InnerRefNamespace &ns,
                                   InnerRefAttr scopeRef, StringAttr name) {
  if (!scopeRef || !name)
    return nullptr;
  auto scope = ns.lookupOp<ScopeOpInterface>(scopeRef);
  if (!scope)
    return nullptr;
  Operation *child = ns.lookupOp(InnerRefAttr::get(scopeRef.getRoot(), name));
  if (!child || !isInScopeBody(child, scope))
    return nullptr;
  return child;
}

/// The scope reference carried by the type of `scope`; null when it is
/// opaque.
static InnerRefAttr getScopeRefOf(Value scope) {
  auto type = dyn_cast<ScopeRefType>(scope.getType());
  return type ? type.getScopeRef() : InnerRefAttr();
}

/// The type held by a `TypeAttr` property, null when the property is unset
/// (an operation that has not passed its own verification yet).
static Type getHeldType(TypeAttr attr) {
  return attr ? attr.getValue() : Type();
}

//===----------------------------------------------------------------------===//
// InputPortOp and OutputPortOp

/// Infers the reference type of a port declaration from its `type` property.
template <typename PortOp>
static LogicalResult inferPortType(MLIRContext *context,
                                   OpaqueProperties properties,
                                   SmallVectorImpl<Type> &inferredReturnTypes) {
  auto *props = properties.as<typename PortOp::Properties *>();
  Type type = props ? getHeldType(props->type) : Type();
  if (!type)
    return failure();
  inferredReturnTypes.push_back(
      PortRefType::get(context, type, PortOp::getPortDirection()));
  return success();
}

/// The check every port declaration makes of its data type.
static LogicalResult verifyPortDecl(Operation *op, Type type) {
  if (isa<ScopeRefType>(type))
    return op->emitOpError("port type cannot be a scope reference");
  return success();
}

LogicalResult InputPortOp::inferReturnTypes(
    MLIRContext *context, std::optional<Location>, ValueRange, DictionaryAttr,
    OpaqueProperties properties, RegionRange,
    SmallVectorImpl<Type> &inferredReturnTypes) {
  return inferPortType<InputPortOp>(context, properties, inferredReturnTypes);
}

LogicalResult InputPortOp::verify() { return verifyPortDecl(*this, getType()); }

Type InputPortOp::getPortType() { return getHeldType(getTypeAttr()); }

void InputPortOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getPort(), genValueNameAttr(getPort()));
}

LogicalResult OutputPortOp::inferReturnTypes(
    MLIRContext *context, std::optional<Location>, ValueRange, DictionaryAttr,
    OpaqueProperties properties, RegionRange,
    SmallVectorImpl<Type> &inferredReturnTypes) {
  return inferPortType<OutputPortOp>(context, properties, inferredReturnTypes);
}

LogicalResult OutputPortOp::verify() {
  return verifyPortDecl(*this, getType());
}

Type OutputPortOp::getPortType() { return getHeldType(getTypeAttr()); }

void OutputPortOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getPort(), genValueNameAttr(getPort()));
}

/// Forwards the value written to an output port to every read of the port.
/// The write met last in use-list order wins. A read whose result is itself
/// the written value (a write of what the port reads) keeps its place: the
/// other reads take its value, and once it is the only read nothing is left
/// to forward.
LogicalResult OutputPortOp::canonicalize(OutputPortOp op,
                                         PatternRewriter &rewriter) {
  Value port = op.getPort();
  if (port.use_empty())
    return failure();
  SmallVector<PortReadOp> reads;
  PortWriteOp write;
  for (Operation *user : port.getUsers()) {
    if (auto read = dyn_cast<PortReadOp>(user))
      reads.push_back(read);
    else if (auto candidate = dyn_cast<PortWriteOp>(user);
             candidate && candidate.getPort() == port)
      write = candidate;
  }
  if (reads.empty() || !write)
    return failure();
  Value written = write.getValue();
  bool changed = false;
  for (PortReadOp read : reads) {
    if (read.getResult() == written)
      continue;
    rewriter.replaceOp(read, written);
    changed = true;
  }
  return success(changed);
}

//===----------------------------------------------------------------------===//
// InputWireOp and OutputWireOp

Type InputWireOp::getPortType() {
  return (*this)->getNumResults() ? getPort().getType() : Type();
}

void InputWireOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  // Both results name the wire; the second one derives that name.
  StringAttr name = genValueNameAttr(getOutput());
  setNameFn(getPort(), name);
  setNameFn(getOutput(), (name.getValue() + ".out").str());
}

/// Replaces a wire written exactly once by the written value.
LogicalResult InputWireOp::canonicalize(InputWireOp op,
                                        PatternRewriter &rewriter) {
  Value port = op.getPort();
  if (!port.hasOneUse())
    return failure();
  auto write = dyn_cast<PortWriteOp>(*port.user_begin());
  if (!write || write.getPort() != port)
    return failure();
  Value written = write.getValue();
  // A wire driven by its own output has no other value to forward.
  if (written == op.getOutput())
    return failure();
  rewriter.replaceAllUsesWith(op.getOutput(), written);
  rewriter.eraseOp(write);
  rewriter.eraseOp(op);
  return success();
}

Type OutputWireOp::getPortType() {
  return (*this)->getNumResults() ? getPort().getType() : Type();
}

void OutputWireOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getPort(), genValueNameAttr(getPort()));
}

/// Replaces the single read of a wire by the wire's input.
LogicalResult OutputWireOp::canonicalize(OutputWireOp op,
                                         PatternRewriter &rewriter) {
  Value port = op.getPort();
  if (!port.hasOneUse())
    return failure();
  auto read = dyn_cast<PortReadOp>(*port.user_begin());
  // A wire whose input is its own read has no other value to forward.
  if (!read || read.getResult() == op.getInput())
    return failure();
  rewriter.replaceOp(read, op.getInput());
  rewriter.eraseOp(op);
  return success();
}

//===----------------------------------------------------------------------===//
// GetPortOp

PortOpInterface GetPortOp::getPort(const InnerRefNamespace &ns) {
  FlatSymbolRefAttr symbol = getPortSymbolAttr();
  if (!symbol)
    return {};
  return dyn_cast_or_null<PortOpInterface>(
      lookupScopeChild(ns, getScopeRefOf(getScope()), symbol.getAttr()));
}

LogicalResult GetPortOp::verifyInnerRefs(InnerRefNamespace &ns) {
  // An opaque scope names no scope to look in.
  InnerRefAttr scopeRef = getScopeRefOf(getScope());
  if (!scopeRef)
    return success();
  PortOpInterface port = getPort(ns);
  if (!port)
    return emitOpError("port '@")
           << getPortSymbol() << "' does not exist in @"
           << scopeRef.getName().getValue();
  Type portType = port.getPortType();
  Type accessType = getResult().getType().getPortType();
  if (portType != accessType)
    return emitOpError("symbol '")
           << getPortSymbolAttr() << "' refers to a port of type " << portType
           << ", but this op has type " << accessType;
  return success();
}

void GetPortOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getResult(), genValueNameAttr(getResult()));
}

//===----------------------------------------------------------------------===//
// PortReadOp

void PortReadOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getResult(), genValueNameAttr(getResult()));
}

//===----------------------------------------------------------------------===//
// GetVarOp

VarOp GetVarOp::getVar(const InnerRefNamespace &ns) {
  FlatSymbolRefAttr name = getVarNameAttr();
  if (!name)
    return {};
  return dyn_cast_or_null<VarOp>(
      lookupScopeChild(ns, getScopeRefOf(getScope()), name.getAttr()));
}

LogicalResult GetVarOp::verifyInnerRefs(InnerRefNamespace &ns) {
  VarOp var = getVar(ns);
  if (!var) {
    InnerRefAttr scopeRef = getScopeRefOf(getScope());
    InFlightDiagnostic diag = emitOpError("variable '@") << getVarName();
    if (!scopeRef)
      return diag << "' cannot be found through an opaque scope reference";
    return diag << "' does not exist in @" << scopeRef.getName().getValue();
  }
  Type varType = getHeldType(var.getTypeAttr());
  if (varType != getResult().getType())
    return emitOpError("dereferenced type (")
           << getResult().getType() << ") must match variable type ("
           << varType << ")";
  return success();
}

void GetVarOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getResult(), getVarName());
}


//===----------------------------------------------------------------------===//
// Methods and blocks
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Generated operation definitions
//===----------------------------------------------------------------------===//

#define GET_OP_CLASSES
#include "ostrel/OstrelOps.cpp.inc"
