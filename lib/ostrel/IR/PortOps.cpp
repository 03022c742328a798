//===- PortOps.cpp - Ports, wires, their accesses and variables -----------===//
//
//   %a = ostrel.port.input "a"? sym @a : i32 {...}
//   %w, %w.out = ostrel.wire.input @w : i32 {...}
//   %o = ostrel.wire.output @o, %v : i32 {...}
//   %r = ostrel.get_port %s, @a : !ostrel.scoperef<...> -> !ostrel.portref<...>
//   {...} ostrel.var @v : memref<i32> {...} %m = ostrel.get_var %s, @v {...} :
//   !ostrel.scoperef<...> -> memref<i32>
//
//===----------------------------------------------------------------------===//

#include "OstrelOpsDetail.h"

#include "mlir/IR/Dominance.h"
#include "mlir/IR/PatternMatch.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::InnerRefAttr;
using brell::InnerRefNamespace;

/// The first operation named `name` directly in the body of the scope that
/// `scopeRef` names, or null. The namespace answers through the design's
/// inner-symbol table rather than a scan of the body.
static Operation *lookupScopeChild(const InnerRefNamespace &ns,
                                   InnerRefAttr scopeRef, StringAttr name) {
  if (!scopeRef || !name)
    return nullptr;
  auto scope = ns.lookupOp<ScopeOpInterface>(scopeRef);
  if (!scope)
    return nullptr;
  return ns.lookupInnerSymIn(scope.getBodyBlock(), name);
}

/// The scope reference carried by the type of `scope`; null when it is
/// opaque.
static InnerRefAttr getScopeRefOf(Value scope) {
  auto type = dyn_cast<ScopeRefType>(scope.getType());
  return type ? type.getScopeRef() : InnerRefAttr();
}

/// What an access through `scope` of the child `name` reaches, when it is a
/// `T`; null otherwise.
template <typename T>
static T lookupAccessed(const InnerRefNamespace &ns, Value scope,
                        FlatSymbolRefAttr name) {
  if (!name)
    return {};
  return dyn_cast_or_null<T>(
      lookupScopeChild(ns, getScopeRefOf(scope), name.getAttr()));
}

/// Checks the name an access looks up in its scope (`what` says what it
/// names): an empty name has no textual form.
static LogicalResult verifyAccessName(Operation *op, FlatSymbolRefAttr name,
                                      StringRef what) {
  if (name && name.getValue().empty())
    return op->emitOpError("requires a non-empty ") << what << " name";
  return success();
}

//===----------------------------------------------------------------------===//
// InputPortOp and OutputPortOp
//===----------------------------------------------------------------------===//

template <typename PortOp>
static ParseResult parsePortDeclOp(OpAsmParser &parser,
                                   OperationState &result) {
  if (ostrel::detail::parseNamedInnerSym<PortOp>(parser, result) ||
      parser.parseColon() ||
      parser.parseCustomAttributeWithFallback(
          result.getOrAddProperties<typename PortOp::Properties>().type,
          parser.getBuilder().getType<NoneType>()) ||
      ostrel::detail::parseCheckedAttrDict<PortOp>(parser, result))
    return failure();
  return ostrel::detail::addInferredResultTypes<PortOp>(parser, result);
}

template <typename PortOp>
static void printPortDeclOp(PortOp op, OpAsmPrinter &printer) {
  ostrel::detail::printNamedInnerSym(op, printer);
  printer << " : ";
  printer.printAttributeWithoutType(op.getTypeAttr());
  ostrel::detail::printAttrDict(printer, op);
}

/// Infers the reference type of a port declaration from its `type` property.
template <typename PortOp>
static LogicalResult inferPortType(MLIRContext *context,
                                   OpaqueProperties properties,
                                   SmallVectorImpl<Type> &inferredReturnTypes) {
  auto *props = properties.as<typename PortOp::Properties *>();
  Type type = props ? ostrel::detail::getHeldType(props->type) : Type();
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

// The two port declarations differ only in the direction of their
// reference.
#define OSTREL_DEFINE_PORT_DECL_OP(PortOp)                                     \
  ParseResult PortOp::parse(OpAsmParser &parser, OperationState &result) {     \
    return parsePortDeclOp<PortOp>(parser, result);                            \
  }                                                                            \
  void PortOp::print(OpAsmPrinter &printer) {                                  \
    printPortDeclOp(*this, printer);                                           \
  }                                                                            \
  LogicalResult PortOp::inferReturnTypes(                                      \
      MLIRContext *context, std::optional<Location>, ValueRange,               \
      DictionaryAttr, OpaqueProperties properties, RegionRange,                \
      SmallVectorImpl<Type> &inferredReturnTypes) {                            \
    return inferPortType<PortOp>(context, properties, inferredReturnTypes);    \
  }                                                                            \
  LogicalResult PortOp::verify() { return verifyPortDecl(*this, getType()); }  \
  Type PortOp::getPortType() {                                                 \
    return ostrel::detail::getHeldType(getTypeAttr());                         \
  }                                                                            \
  bool PortOp::isWire() { return false; }                                      \
  Direction PortOp::getDirection() { return getPortDirection(); }

OSTREL_DEFINE_PORT_DECL_OP(InputPortOp)
OSTREL_DEFINE_PORT_DECL_OP(OutputPortOp)
#undef OSTREL_DEFINE_PORT_DECL_OP

/// Forwards the value written to an output port to every read of the port.
/// Only a port with exactly one write through its own reference has a value
/// to forward: with several drivers, none of them is the port's value. A
/// read whose result is itself the written value (a write of what the port
/// reads) keeps its place: the other reads take its value, and once it is
/// the only read nothing is left to forward. A read where the written value
/// is not visible (a write in a nested region of a value defined there)
/// keeps its place too.
LogicalResult OutputPortOp::canonicalize(OutputPortOp op,
                                         PatternRewriter &rewriter) {
  Value port = op.getPort();
  if (port.use_empty())
    return failure();
  SmallVector<PortReadOp> reads;
  PortWriteOp write;
  for (Operation *user : port.getUsers()) {
    if (auto read = dyn_cast<PortReadOp>(user)) {
      reads.push_back(read);
      continue;
    }
    auto candidate = dyn_cast<PortWriteOp>(user);
    if (!candidate || candidate.getPort() != port)
      continue;
    if (write && write != candidate)
      return failure();
    write = candidate;
  }
  if (reads.empty() || !write)
    return failure();
  Value written = write.getValue();
  DominanceInfo dominance;
  bool changed = false;
  for (PortReadOp read : reads) {
    if (read.getResult() == written ||
        !dominance.properlyDominates(written, read))
      continue;
    rewriter.replaceOp(read, written);
    changed = true;
  }
  return success(changed);
}

//===----------------------------------------------------------------------===//
// InputWireOp and OutputWireOp
//===----------------------------------------------------------------------===//

/// The check of a wire's data type made while parsing, where the port type
/// is built from it; `what` names the operand or result that carries it.
static ParseResult checkWireDataType(OpAsmParser &parser, StringRef what,
                                     Type type) {
  if (!isTokenType(type))
    return success();
  return parser.emitError(parser.getNameLoc())
         << "'" << what << "' must be any non-token type, but got " << type;
}

ParseResult InputWireOp::parse(OpAsmParser &parser, OperationState &result) {
  Type outputType;
  if (parser.parseCustomAttributeWithFallback(
          result.getOrAddProperties<Properties>().inner_sym, Type{}) ||
      parser.parseColon() || parser.parseCustomTypeWithFallback(outputType) ||
      ostrel::detail::parseCheckedAttrDict<InputWireOp>(parser, result) ||
      checkWireDataType(parser, "output", outputType))
    return failure();
  result.addTypes(
      {PortRefType::get(parser.getContext(), outputType, getPortDirection()),
       outputType});
  return success();
}

// A wire's display name has no syntax of its own: it stays in the
// dictionary.
void InputWireOp::print(OpAsmPrinter &printer) {
  printer << ' ';
  getInnerSymAttr().printInOperation(printer);
  printer << " : ";
  printer.printStrippedAttrOrType(getOutput().getType());
  ostrel::detail::printAttrDict(printer, *this,
                                {{getNameAttrName(), getNameAttr()}});
}

ParseResult OutputWireOp::parse(OpAsmParser &parser, OperationState &result) {
  OpAsmParser::UnresolvedOperand input;
  Type inputType;
  if (parser.parseCustomAttributeWithFallback(
          result.getOrAddProperties<Properties>().inner_sym, Type{}) ||
      parser.parseComma() || parser.parseOperand(input) ||
      parser.parseColon() || parser.parseCustomTypeWithFallback(inputType) ||
      ostrel::detail::parseCheckedAttrDict<OutputWireOp>(parser, result) ||
      checkWireDataType(parser, "input", inputType))
    return failure();
  result.addTypes(
      PortRefType::get(parser.getContext(), inputType, getPortDirection()));
  return parser.resolveOperand(input, inputType, result.operands);
}

void OutputWireOp::print(OpAsmPrinter &printer) {
  printer << ' ';
  getInnerSymAttr().printInOperation(printer);
  printer << ", " << getInput() << " : ";
  printer.printStrippedAttrOrType(getInput().getType());
  ostrel::detail::printAttrDict(printer, *this,
                                {{getNameAttrName(), getNameAttr()}});
}

// The port type of a wire is its reference type.

Type InputWireOp::getPortType() {
  return (*this)->getNumResults() ? getPort().getType() : Type();
}

Type OutputWireOp::getPortType() {
  return (*this)->getNumResults() ? getPort().getType() : Type();
}

bool InputWireOp::isWire() { return true; }
bool OutputWireOp::isWire() { return true; }
Direction InputWireOp::getDirection() { return getPortDirection(); }
Direction OutputWireOp::getDirection() { return getPortDirection(); }

Type ostrel::detail::getCarriedType(Type portType) {
  if (auto ref = dyn_cast_or_null<PortRefType>(portType))
    return ref.getPortType();
  return portType;
}

// A wire, like a port, can be reached by name from outside its unit (an
// `ostrel.get_port` through an instance, from any design), where no pattern
// can look. Its patterns therefore forward the value through the wire but
// keep the wire, and the access through its own reference that drives it,
// in place: a name something else resolves never disappears.

/// Gives the users of a wire written exactly once the written value.
LogicalResult InputWireOp::canonicalize(InputWireOp op,
                                        PatternRewriter &rewriter) {
  Value port = op.getPort();
  if (!port.hasOneUse() || op.getOutput().use_empty())
    return failure();
  auto write = dyn_cast<PortWriteOp>(*port.user_begin());
  if (!write || write.getPort() != port)
    return failure();
  Value written = write.getValue();
  // A wire driven by its own output has no other value to forward. A value
  // written in a nested region may be defined there, out of sight of the
  // output's users.
  if (written == op.getOutput())
    return failure();
  DominanceInfo dominance;
  if (!llvm::all_of(op.getOutput().getUsers(), [&](Operation *user) {
        return dominance.properlyDominates(written, user);
      }))
    return failure();
  rewriter.replaceAllUsesWith(op.getOutput(), written);
  return success();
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
  return success();
}

//===----------------------------------------------------------------------===//
// GetPortOp
//===----------------------------------------------------------------------===//

/// Reads the start shared by the accesses of ports and variables:
/// `%scope, @name`. `name` is the access's property of the name.
static ParseResult parseAccess(OpAsmParser &parser,
                               OpAsmParser::UnresolvedOperand &scope,
                               FlatSymbolRefAttr &name) {
  return failure(parser.parseOperand(scope) || parser.parseComma() ||
                 parser.parseCustomAttributeWithFallback(
                     name, parser.getBuilder().getType<NoneType>()));
}

ParseResult GetPortOp::parse(OpAsmParser &parser, OperationState &result) {
  OpAsmParser::UnresolvedOperand scope;
  Type scopeType;
  if (parseAccess(parser, scope,
                  result.getOrAddProperties<Properties>().portSymbol) ||
      parser.parseColon() || parser.parseType(scopeType))
    return failure();
  // The attribute dictionary follows the result type.
  Type resultType;
  if (parser.parseArrow() || parser.parseType(resultType) ||
      ostrel::detail::parseCheckedAttrDict<GetPortOp>(parser, result))
    return failure();
  result.addTypes(resultType);
  return parser.resolveOperand(scope, scopeType, result.operands);
}

void GetPortOp::print(OpAsmPrinter &printer) {
  // The symbol is written as the name it is (as the attribute would print),
  // so that the printer's alias pass records no attribute per access.
  printer << ' ' << getScope() << ", ";
  printer.printSymbolName(getPortSymbolAttr().getValue());
  printer << " : " << getScope().getType() << " -> " << getResult().getType();
  ostrel::detail::printAttrDict(printer, *this);
}

void GetPortOp::build(OpBuilder &builder, OperationState &state, Value scope,
                      PortOpInterface port) {
  auto ref = cast<PortRefType>(port.getPort().getType());
  build(builder, state, scope,
        brell::InnerSymbolTable::getInnerSymbol(port.getOperation()),
        port.getPortType(), ref.getDirection());
}

PortOpInterface GetPortOp::getPort(const InnerRefNamespace &ns) {
  return lookupAccessed<PortOpInterface>(ns, getScope(), getPortSymbolAttr());
}

LogicalResult GetPortOp::verifyInnerRefs(InnerRefNamespace &ns) {
  // An opaque scope names no scope to look in.
  InnerRefAttr scopeRef = getScopeRefOf(getScope());
  if (!scopeRef)
    return success();
  PortOpInterface port = getPort(ns);
  if (!port)
    return emitOpError("port '@") << getPortSymbol() << "' does not exist in @"
                                  << scopeRef.getName().getValue();
  Type portType = port.getPortType();
  Type accessType = getResult().getType().getPortType();
  if (portType != accessType)
    return emitOpError("symbol '")
           << getPortSymbolAttr() << "' refers to a port of type " << portType
           << ", but this op has type " << accessType;
  return success();
}

LogicalResult GetPortOp::verify() {
  return verifyAccessName(*this, getPortSymbolAttr(), "port");
}

//===----------------------------------------------------------------------===//
// VarOp and GetVarOp
//===----------------------------------------------------------------------===//

ParseResult VarOp::parse(OpAsmParser &parser, OperationState &result) {
  Properties &props = result.getOrAddProperties<Properties>();
  return failure(
      parser.parseCustomAttributeWithFallback(props.inner_sym, Type{}) ||
      parser.parseColon() ||
      parser.parseCustomAttributeWithFallback(
          props.type, parser.getBuilder().getType<NoneType>()) ||
      ostrel::detail::parseCheckedAttrDict<VarOp>(parser, result));
}

void VarOp::print(OpAsmPrinter &printer) {
  printer << ' ';
  getInnerSymAttr().printInOperation(printer);
  printer << " : ";
  printer.printAttributeWithoutType(getTypeAttr());
  ostrel::detail::printAttrDict(printer, *this);
}

ParseResult GetVarOp::parse(OpAsmParser &parser, OperationState &result) {
  OpAsmParser::UnresolvedOperand scope;
  Type scopeType;
  // The attribute dictionary comes before the types.
  if (parseAccess(parser, scope,
                  result.getOrAddProperties<Properties>().varName) ||
      ostrel::detail::parseCheckedAttrDict<GetVarOp>(parser, result) ||
      parser.parseColon() || parser.parseType(scopeType))
    return failure();
  MemRefType resultType;
  if (parser.parseArrow() || parser.parseCustomTypeWithFallback(resultType))
    return failure();
  result.addTypes(resultType);
  return parser.resolveOperand(scope, scopeType, result.operands);
}

void GetVarOp::print(OpAsmPrinter &printer) {
  printer << ' ' << getScope() << ", ";
  printer.printSymbolName(getVarNameAttr().getValue());
  ostrel::detail::printAttrDict(printer, *this);
  printer << " : " << getScope().getType() << " -> " << getResult().getType();
}

VarOp GetVarOp::getVar(const InnerRefNamespace &ns) {
  return lookupAccessed<VarOp>(ns, getScope(), getVarNameAttr());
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
  Type varType = ostrel::detail::getHeldType(var.getTypeAttr());
  if (varType != getResult().getType())
    return emitOpError("dereferenced type (")
           << getResult().getType() << ") must match variable type (" << varType
           << ")";
  return success();
}

LogicalResult GetVarOp::verify() {
  return verifyAccessName(*this, getVarNameAttr(), "variable");
}
