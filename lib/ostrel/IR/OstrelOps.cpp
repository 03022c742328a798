//===- OstrelOps.cpp - ostrel operations ----------------------------------===//
//
// The operation frame, the interfaces, result naming and the operations of
// the design hierarchy, ports and variables, and methods and blocks, in that
// order.
//
//===----------------------------------------------------------------------===//

#include "ostrel/IR/OstrelOps.h"
#include "ostrel/IR/OstrelQueries.h"

#include "support/ParsingUtils.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/Dominance.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/PatternMatch.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringSet.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::InnerRefAttr;
using brell::InnerRefNamespace;
using brell::InnerSymAttr;

//===----------------------------------------------------------------------===//
// Shared constraints
//===----------------------------------------------------------------------===//

bool vantric::ostrel::isTokenType(Type type) {
  return type && type.getAbstractType().getName().ends_with(".token");
}

//===----------------------------------------------------------------------===//
// Interfaces
//===----------------------------------------------------------------------===//

#include "ostrel/IR/OstrelInterfaces.cpp.inc"

LogicalResult vantric::ostrel::verifyScopeOpInterface(Operation *op) {
  if (!isa<brell::InnerSymbolOpInterface>(op))
    return op->emitOpError("must implement 'InnerSymbolOpInterface'");
  return success();
}

Operation *vantric::ostrel::detail::lookupInnerSymInScope(Block *body,
                                                          StringRef name) {
  return brell::lookupInnerSymInBlock(body, name);
}

//===----------------------------------------------------------------------===//
// Result naming
//===----------------------------------------------------------------------===//

/// Appends the path-step part of a path's name: child names and "parent",
/// joined by dots.
static void appendPathName(raw_ostream &os, PathOp path) {
  ArrayAttr steps = path.getPathAttr();
  if (!steps)
    return;
  llvm::interleave(
      steps, os,
      [&](Attribute attr) {
        auto step = dyn_cast<PathStepAttr>(attr);
        if (!step)
          return;
        if (step.getDirection() == PathDirection::Child && step.getChild())
          os << step.getChild().getRootReference().getValue();
        else if (step.getDirection() == PathDirection::Parent)
          os << "parent";
      },
      ".");
}

/// Appends the derived name of `value` to `os`. `visiting` holds the port
/// accesses and reads on the way here: IR that has not been verified may
/// feed them into each other, and naming stops at such a cycle. Valid IR
/// nests only a few of them, so a short list serves better than a set.
static void appendValueName(raw_ostream &os, Value value,
                            SmallVectorImpl<Operation *> &visiting) {
  Operation *op = value.getDefiningOp();
  if (!op) {
    // A block argument has no declaration to be named after.
    os << "arg" << cast<BlockArgument>(value).getArgNumber();
    return;
  }
  // Follows the operand of a port access or read unless this is a cycle.
  auto appendOperandName = [&](Value operand) {
    if (llvm::is_contained(visiting, op))
      return;
    visiting.push_back(op);
    appendValueName(os, operand, visiting);
  };
  // Concrete operations first: a cast to an interface costs a lookup.
  llvm::TypeSwitch<Operation *>(op)
      .Case<InstanceOp, ContainerInstanceOp>(
          [&](auto inst) { os << inst.getInstanceName(); })
      .Case<InputPortOp, OutputPortOp, InputWireOp, OutputWireOp>(
          [&](auto port) { os << port.getNameHint(); })
      .Case([&](PathOp path) { appendPathName(os, path); })
      .Case([&](GetPortOp getPort) {
        appendOperandName(getPort.getScope());
        os << ".";
        if (FlatSymbolRefAttr symbol = getPort.getPortSymbolAttr())
          os << symbol.getValue();
        os << ".ref";
      })
      .Case([&](PortReadOp read) {
        appendOperandName(read.getPort());
        os << ".val";
      })
      .Case([&](PortOpInterface port) { os << port.getNameHint(); })
      // Any other operation (one of another dialect, say) names nothing; the
      // caller's part of the name follows. Valid IR must print without a
      // diagnostic, so nothing is reported.
      .Default([](Operation *) {});
}

/// Appends the derived name of `value`: what the reference points to, so
/// that printed IR reads like a path through the design.
static void genValueName(raw_ostream &os, Value value) {
  SmallVector<Operation *, 4> visiting;
  appendValueName(os, value, visiting);
}

/// Suggests the derived name of `value` to the printer. The text goes to the
/// callback directly: interning it as an attribute would keep every name of
/// a printed design alive in the context.
static void setDerivedName(OpAsmSetValueNameFn setNameFn, Value value) {
  SmallString<64> name;
  llvm::raw_svector_ostream os(name);
  genValueName(os, value);
  setNameFn(value, name);
}

//===----------------------------------------------------------------------===//
// Attribute dictionaries
//===----------------------------------------------------------------------===//

void vantric::ostrel::detail::printAttrDict(OpAsmPrinter &printer,
                                            Operation *op,
                                            ArrayRef<NamedAttribute> shownProps,
                                            bool withKeyword) {
  // With properties, the raw dictionary holds the discardable attributes.
  ArrayRef<NamedAttribute> attrs = op->getRawDictionaryAttrs().getValue();
  SmallVector<NamedAttribute> merged;
  if (llvm::any_of(shownProps, [](NamedAttribute prop) {
        return static_cast<bool>(prop.getValue());
      })) {
    merged.assign(attrs.begin(), attrs.end());
    for (NamedAttribute prop : shownProps)
      if (prop.getValue())
        merged.insert(llvm::lower_bound(merged, prop), prop);
    attrs = merged;
  }
  if (withKeyword)
    printer.printOptionalAttrDictWithKeyword(attrs);
  else
    printer.printOptionalAttrDict(attrs);
}

//===----------------------------------------------------------------------===//
// Design hierarchy
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// DesignOp

LogicalResult DesignOp::verify() {
  // An empty symbol name has no textual form.
  if (getSymName().empty())
    return emitOpError("requires a non-empty symbol name");
  return success();
}

/// The end shared by designs, classes and containers:
/// `attr-dict-with-keyword $body`.
static void printDictAndBody(OpAsmPrinter &printer, Operation *op,
                             Region &body) {
  ostrel::detail::printAttrDict(printer, op, {}, /*withKeyword=*/true);
  printer << ' ';
  printer.printRegion(body);
}

void DesignOp::printCompact(OpAsmPrinter &printer) {
  printer << ' ';
  printer.printSymbolName(getSymName());
  printDictAndBody(printer, *this, getBody());
}

//===----------------------------------------------------------------------===//
// ClassOp and ContainerOp

StringAttr ClassOp::getModuleNameAttr() { return getNameAttr(); }

/// The start shared by classes and containers: `"name"? sym @inner`.
template <typename UnitOp>
static void printUnitHeader(UnitOp op, OpAsmPrinter &printer) {
  if (StringAttr name = op.getNameAttr()) {
    printer << ' ';
    printer.printAttributeWithoutType(name);
  }
  printer << " sym ";
  printer.printStrippedAttrOrType(op.getInnerSymAttr());
}

void ClassOp::printCompact(OpAsmPrinter &printer) {
  printUnitHeader(*this, printer);
  printDictAndBody(printer, *this, getBody());
}

StringAttr ContainerOp::getModuleNameAttr() {
  InnerSymAttr sym = getInnerSymAttr();
  return sym ? sym.getSymName() : StringAttr();
}

void ContainerOp::printCompact(OpAsmPrinter &printer) {
  printUnitHeader(*this, printer);
  if (getIsTopLevel())
    printer << " top_level";
  printDictAndBody(printer, *this, getBody());
}

void ClassOp::build(OpBuilder &builder, OperationState &state,
                    StringRef innerSym, StringAttr name) {
  build(builder, state, InnerSymAttr::get(builder.getStringAttr(innerSym)),
        name);
  state.regions.front()->emplaceBlock();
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
static void printInstanceOp(InstanceT op, OpAsmPrinter &printer) {
  printer << ' ';
  printer.printStrippedAttrOrType(op.getInnerSymAttr());
  printer << ", ";
  printInstanceTarget(printer, op, op.getTargetNameAttr(),
                      op.getResult().getType());
  ostrel::detail::printAttrDict(printer, op);
}

/// The unit names an instance refers to, for the instance graph: its
/// target's, or none while the target is unset.
static ArrayAttr getReferencedNames(MLIRContext *context, InnerRefAttr target) {
  if (!target)
    return ArrayAttr::get(context, {});
  return ArrayAttr::get(context, {target.getName()});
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

void PathOp::printCompact(OpAsmPrinter &printer) {
  printer << ' ';
  printPathSteps(printer, *this, getPathAttr());
  ostrel::detail::printAttrDict(printer, *this);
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

/// A one-step path into a container instance of the enclosing scope is that
/// instance's result, when that result has the path's type: an instance of
/// another unit, or one with an opaque result, would change what the path's
/// users look up.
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

//===----------------------------------------------------------------------===//
// Ports and variables
//===----------------------------------------------------------------------===//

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

/// Checks the name an access looks up in its scope (`what` says what it
/// names): an empty name has no textual form.
static LogicalResult verifyAccessName(Operation *op, FlatSymbolRefAttr name,
                                      StringRef what) {
  if (name && name.getValue().empty())
    return op->emitOpError("requires a non-empty ") << what << " name";
  return success();
}

/// The type held by a `TypeAttr` property, null when the property is unset
/// (an operation that has not passed its own verification yet).
static Type getHeldType(TypeAttr attr) {
  return attr ? attr.getValue() : Type();
}

//===----------------------------------------------------------------------===//
// InputPortOp and OutputPortOp

template <typename PortOp>
static void printPortDeclOp(PortOp op, OpAsmPrinter &printer) {
  printUnitHeader(op, printer);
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

// A wire's display name has no syntax of its own: it stays in the
// dictionary.
void InputWireOp::printCompact(OpAsmPrinter &printer) {
  printer << ' ';
  printer.printStrippedAttrOrType(getInnerSymAttr());
  printer << " : ";
  printer.printStrippedAttrOrType(getOutput().getType());
  ostrel::detail::printAttrDict(printer, *this,
                                {{getNameAttrName(), getNameAttr()}});
}

void OutputWireOp::printCompact(OpAsmPrinter &printer) {
  printer << ' ';
  printer.printStrippedAttrOrType(getInnerSymAttr());
  printer << ", " << getInput() << " : ";
  printer.printStrippedAttrOrType(getInput().getType());
  ostrel::detail::printAttrDict(printer, *this,
                                {{getNameAttrName(), getNameAttr()}});
}

void InputWireOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  // Both results name the wire; the second one derives that name.
  SmallString<64> name;
  llvm::raw_svector_ostream os(name);
  genValueName(os, getOutput());
  setNameFn(getPort(), name);
  os << ".out";
  setNameFn(getOutput(), name);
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
  rewriter.eraseOp(write);
  rewriter.eraseOp(op);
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
  rewriter.eraseOp(op);
  return success();
}

//===----------------------------------------------------------------------===//
// GetPortOp

void GetPortOp::build(OpBuilder &builder, OperationState &state, Value scope,
                      PortOpInterface port) {
  auto ref = cast<PortRefType>(port.getPort().getType());
  build(builder, state, scope,
        brell::InnerSymbolTable::getInnerSymbol(port.getOperation()),
        port.getPortType(), ref.getDirection());
}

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

void GetPortOp::printCompact(OpAsmPrinter &printer) {
  printer << ' ' << getScope() << ", ";
  printer.printAttributeWithoutType(getPortSymbolAttr());
  printer << " : " << getScope().getType() << " -> " << getResult().getType();
  ostrel::detail::printAttrDict(printer, *this);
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
           << getResult().getType() << ") must match variable type (" << varType
           << ")";
  return success();
}

LogicalResult GetVarOp::verify() {
  return verifyAccessName(*this, getVarNameAttr(), "variable");
}

void GetVarOp::printCompact(OpAsmPrinter &printer) {
  printer << ' ' << getScope() << ", ";
  printer.printAttributeWithoutType(getVarNameAttr());
  ostrel::detail::printAttrDict(printer, *this);
  printer << " : " << getScope().getType() << " -> " << getResult().getType();
}

void VarOp::printCompact(OpAsmPrinter &printer) {
  printer << ' ';
  printer.printStrippedAttrOrType(getInnerSymAttr());
  printer << " : ";
  printer.printAttributeWithoutType(getTypeAttr());
  ostrel::detail::printAttrDict(printer, *this);
}

void GetVarOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getResult(), getVarName());
}

//===----------------------------------------------------------------------===//
// Methods and blocks
//===----------------------------------------------------------------------===//

/// Reads the optional `attributes {...}` dictionary of a hand-written syntax
/// and checks the inherent attributes in it, as the declarative syntaxes do:
/// an entry of the wrong kind would otherwise be dropped silently when the
/// operation is created.
template <typename OpT>
static ParseResult parseCheckedAttrDict(OpAsmParser &parser,
                                        OperationState &result) {
  SMLoc loc = parser.getCurrentLocation();
  if (parser.parseOptionalAttrDictWithKeyword(result.attributes))
    return failure();
  return OpT::verifyInherentAttrs(result.name, result.attributes, [&] {
    return parser.emitError(loc)
           << "'" << result.name.getStringRef() << "' op ";
  });
}

//===----------------------------------------------------------------------===//
// Method-like syntax, shared by MethodOp and DataflowMethodOp
//
//   ostrel.method @name(%a: i32, %b: i1)  -> (i32, i1) attributes {...} {...}

/// Whether `name` can be written after "%" and reads back as itself.
static bool isPrintableArgName(StringRef name) {
  if (name.empty() || llvm::isDigit(name.front()))
    return false;
  return llvm::all_of(name, [](char c) {
    return llvm::isAlnum(c) || c == '$' || c == '.' || c == '_' || c == '-';
  });
}

/// Whether `name` is one the printer makes up for an unnamed argument
/// ("arg" and a number).
static bool isDefaultArgName(StringRef name) {
  return name.consume_front("arg") && !name.empty() &&
         llvm::all_of(name, llvm::isDigit);
}

/// The name an argument is stored under: its SSA name without the "%", or
/// the empty string for a numbered argument. A name of the printer's own
/// "arg<N>" form is stored empty too: the printer numbers such arguments
/// itself, and proposing the name back would renumber the others, so the
/// printed form would not be a fixed point.
static StringAttr getStoredArgName(MLIRContext *context, StringRef name) {
  if (!name.empty() && (llvm::isDigit(name.front()) || isDefaultArgName(name)))
    name = "";
  return StringAttr::get(context, name);
}

/// A method header writes its inner symbol as a bare `@name`, so only a
/// single public symbol on field 0 can be printed and read back.
static LogicalResult verifyMethodSymbol(Operation *op) {
  auto sym = op->getAttrOfType<InnerSymAttr>("inner_sym");
  if (!sym)
    return success();
  if (!sym.getPlainSymName())
    return op->emitOpError("requires its inner symbol to be one public name");
  return success();
}

/// The rule for the attribute array kept per argument or per result of a
/// method; `kind` names which.
static LogicalResult verifyAttrArraySize(Operation *op, ArrayAttr attrs,
                                         unsigned expected, StringRef kind) {
  if (!attrs || attrs.size() == expected)
    return success();
  return op->emitOpError() << "expects " << kind
                           << " attribute array to have the same number of "
                              "elements as the number of function "
                           << kind << "s, got " << attrs.size()
                           << ", but expected " << expected;
}

/// The header is printed from the entry block's arguments and read back as
/// the function type, so the two must agree; so must the attribute arrays
/// kept per argument and per result. The messages are those of MLIR's
/// function operations.
template <typename OpT> static LogicalResult verifyMethodSignature(OpT op) {
  FunctionType type = op.getFunctionType();
  unsigned numInputs = type.getNumInputs();
  if (failed(verifyAttrArraySize(op, op.getArgAttrsAttr(), numInputs,
                                 "argument")) ||
      failed(verifyAttrArraySize(op, op.getResAttrsAttr(), type.getNumResults(),
                                 "result")))
    return failure();

  // A method without a body is a header only.
  Region &body = op.getBody();
  if (body.empty())
    return success();
  Block &entry = body.front();
  if (entry.getNumArguments() != numInputs)
    return op.emitOpError("entry block must have ")
           << numInputs << " arguments to match function signature";
  for (auto [index, expected] : llvm::enumerate(type.getInputs())) {
    Type argType = entry.getArgument(index).getType();
    if (argType != expected)
      return op.emitOpError("type of entry block argument #")
             << index << '(' << argType
             << ") must match the type of the corresponding argument in "
                "function signature("
             << expected << ')';
  }
  return success();
}

template <typename OpT> static LogicalResult verifyMethodLikeOp(OpT op) {
  if (failed(verifyMethodSymbol(op)))
    return failure();
  return verifyMethodSignature(op);
}

/// Proposes the non-empty entries of `argNames` as the names of the entry
/// block's arguments. Entries past the arguments or of another kind are
/// ignored.
static void nameArgumentsAfter(ArrayAttr argNames, Region &region,
                               OpAsmSetValueNameFn setNameFn) {
  if (!argNames || region.empty())
    return;
  Block &entry = region.front();
  size_t count = std::min<size_t>(argNames.size(), entry.getNumArguments());
  for (size_t i = 0; i < count; ++i) {
    auto name = dyn_cast<StringAttr>(argNames[i]);
    if (name && !name.empty())
      setNameFn(entry.getArgument(i), name.getValue());
  }
}

/// The function type of a method, or null when the property is missing or
/// malformed.
static FunctionType getFunctionTypeOrNull(TypeAttr attr) {
  return attr ? dyn_cast<FunctionType>(attr.getValue()) : FunctionType();
}

/// Fills the properties of a method named `name` of type `type` and creates
/// its entry block, whose arguments are named by `argNames`.
template <typename PropsT>
static void buildMethodLikeOp(OpBuilder &builder, OperationState &state,
                              PropsT &props, StringAttr name, FunctionType type,
                              ArrayRef<StringRef> argNames) {
  assert(argNames.size() == type.getNumInputs() &&
         "one argument name per input");
  props.inner_sym = InnerSymAttr::get(name);
  props.function_type = TypeAttr::get(type);
  props.argNames = builder.getStrArrayAttr(argNames);
  Block &entry = state.addRegion()->emplaceBlock();
  for (Type input : type.getInputs())
    entry.addArgument(input, state.location);
}

template <typename OpT>
static ParseResult parseMethodLikeOp(OpAsmParser &parser,
                                     OperationState &result) {
  MLIRContext *context = parser.getContext();
  StringAttr symName;
  SmallVector<OpAsmParser::Argument> args;
  SmallVector<Type> resultTypes;
  if (parser.parseSymbolName(symName) ||
      parser.parseArgumentList(args, OpAsmParser::Delimiter::Paren,
                               /*allowType=*/true, /*allowAttrs=*/false) ||
      parser.parseOptionalArrowTypeList(resultTypes))
    return failure();
  // Argument names that the header cannot spell follow it.
  ArrayAttr writtenArgNames;
  if (succeeded(parser.parseOptionalKeyword("argNames")) &&
      parser.parseAttribute(writtenArgNames))
    return failure();

  if (parseCheckedAttrDict<OpT>(parser, result))
    return failure();

  // The header is authoritative for what it spells out.
  SmallVector<Attribute> argNames;
  SmallVector<Type> argTypes;
  for (const OpAsmParser::Argument &arg : args) {
    argNames.push_back(
        getStoredArgName(context, arg.ssaName.name.drop_front()));
    argTypes.push_back(arg.type);
  }
  auto &props = result.getOrAddProperties<typename OpT::Properties>();
  props.inner_sym = InnerSymAttr::get(symName);
  props.argNames =
      writtenArgNames ? writtenArgNames : ArrayAttr::get(context, argNames);
  props.function_type =
      TypeAttr::get(FunctionType::get(context, argTypes, resultTypes));
  for (StringAttr name : {OpT::getInnerSymAttrName(result.name),
                          OpT::getArgNamesAttrName(result.name),
                          OpT::getFunctionTypeAttrName(result.name)})
    result.attributes.erase(name);

  // A method may have no body: then only the header is written.
  Region *body = result.addRegion();
  OptionalParseResult parsedBody =
      parser.parseOptionalRegion(*body, args, /*enableNameShadowing=*/false);
  if (parsedBody.has_value() && failed(*parsedBody))
    return failure();
  return success();
}

/// The header names of the arguments of a method without a body: each
/// argument's entry of `argNames` where it reads back as that name (the
/// first time only), else its number.
static SmallVector<std::string> getBodilessArgNames(FunctionType type,
                                                    ArrayAttr argNames) {
  SmallVector<std::string> names;
  llvm::StringSet<> used;
  for (unsigned index = 0, e = type.getNumInputs(); index < e; ++index) {
    StringAttr name;
    if (argNames && index < argNames.size())
      name = dyn_cast<StringAttr>(argNames[index]);
    if (name && isPrintableArgName(name.getValue()) &&
        used.insert(name.getValue()).second)
      names.push_back(name.getValue().str());
    else
      names.push_back(std::to_string(index));
  }
  return names;
}

/// Writes the arguments of a method without a body from its function type.
static void printBodilessArguments(OpAsmPrinter &printer, FunctionType type,
                                   ArrayRef<std::string> names) {
  llvm::interleaveComma(llvm::enumerate(type.getInputs()), printer,
                        [&](auto indexed) {
                          auto [index, argType] = indexed;
                          printer << '%' << names[index] << ": " << argType;
                        });
}

/// Whether the header of `op` spells its argument names so that they read
/// back as its `argNames`. The header writes the entry block's SSA names,
/// which the printer may have to change (a name that is no SSA name, a
/// duplicate, a clash with a name in scope), one name per argument.
template <typename OpT>
static bool headerSpellsArgNames(OpT op, OpAsmPrinter &printer,
                                 ArrayRef<std::string> bodilessNames) {
  ArrayAttr argNames = op.getArgNamesAttr();
  if (!argNames)
    return true;
  Region &body = op.getBody();
  size_t numArgs = body.empty() ? bodilessNames.size() : body.getNumArguments();
  if (argNames.size() != numArgs)
    return false;
  MLIRContext *context = op.getContext();
  for (auto [index, attr] : llvm::enumerate(argNames)) {
    std::string spelled;
    if (body.empty()) {
      spelled = bodilessNames[index];
    } else {
      llvm::raw_string_ostream os(spelled);
      printer.printOperand(body.getArgument(index), os);
      spelled.erase(0, 1); // The leading '%'.
    }
    if (attr != getStoredArgName(context, spelled))
      return false;
  }
  return true;
}

template <typename OpT>
static void printMethodLikeOp(OpT op, OpAsmPrinter &printer) {
  printer << ' ';
  if (InnerSymAttr sym = op.getInnerSymAttr())
    if (StringAttr name = sym.getSymName())
      printer.printSymbolName(name.getValue());

  Region &body = op.getBody();
  FunctionType type = getFunctionTypeOrNull(op.getFunctionTypeAttr());
  SmallVector<std::string> bodilessNames;
  if (body.empty() && type)
    bodilessNames = getBodilessArgNames(type, op.getArgNamesAttr());
  printer << '(';
  if (!body.empty())
    llvm::interleaveComma(body.getArguments(), printer, [&](BlockArgument arg) {
      printer.printRegionArgument(arg);
    });
  else if (type)
    printBodilessArguments(printer, type, bodilessNames);
  printer << ") ";
  printer.printArrowTypeList(type ? type.getResults() : ArrayRef<Type>());
  // Names the header cannot spell are written after it. A dataflow method's
  // header numbers its arguments: its names are not kept.
  if (std::is_same_v<OpT, MethodOp> &&
      !headerSpellsArgNames(op, printer, bodilessNames)) {
    printer << " argNames ";
    printer.printAttribute(op.getArgNamesAttr());
  }

  // `arg_attrs` and `res_attrs` have no syntax of their own: they are kept
  // in the dictionary.
  ostrel::detail::printAttrDict(
      printer, op,
      {{op.getArgAttrsAttrName(), op.getArgAttrsAttr()},
       {op.getResAttrsAttrName(), op.getResAttrsAttr()}},
      /*withKeyword=*/true);
  if (body.empty())
    return;
  printer << ' ';
  printer.printRegion(body, /*printEntryBlockArgs=*/false,
                      /*printBlockTerminators=*/true);
}

//===----------------------------------------------------------------------===//
// ReturnOp and BlockReturnOp

LogicalResult ReturnOp::verify() {
  // The parent rule guarantees a method; the interface answers null for one
  // that has not passed its own checks.
  auto method = dyn_cast_or_null<MethodLikeOpInterface>((*this)->getParentOp());
  FunctionType functionType =
      method ? method.getFunctionType() : FunctionType();
  if (!functionType)
    return emitOpError("expects its method to have a function type");
  ArrayRef<Type> results = functionType.getResults();
  if (getNumOperands() != results.size())
    return emitOpError(
        "must have the same number of operands as the method has results");
  for (auto [value, expected] : llvm::zip_equal(getRetValues(), results))
    if (value.getType() != expected)
      return emitOpError("operand type (")
             << value.getType() << ") must match function return type ("
             << expected << ")";
  return success();
}

LogicalResult BlockReturnOp::verify() {
  auto block = dyn_cast_or_null<BlockOpInterface>((*this)->getParentOp());
  if (!block)
    return emitOpError("must be nested in a block");
  if (getNumOperands() != block->getNumResults())
    return emitOpError("number of operands must match number of block outputs");
  SmallVector<Type, 6> expected = block.getInternalResultTypes();
  for (auto [value, type] : llvm::zip(getRetValues(), expected))
    if (value.getType() != type)
      return emitOpError(
                 "operand type must match parent block output type. Expected ")
             << type << " got " << value.getType();
  return success();
}

//===----------------------------------------------------------------------===//
// CallOp

void CallOp::printCompact(OpAsmPrinter &printer) {
  printer << ' ';
  printer.printStrippedAttrOrType(getCalleeAttr());
  printer << '(' << getOperands() << ')';
  ostrel::detail::printAttrDict(printer, *this);
  printer << " : ";
  printer.printFunctionalType(getOperands().getTypes(),
                              getOperation()->getResultTypes());
}

MethodOp CallOp::getTarget(const InnerRefNamespace &ns) {
  InnerRefAttr callee = getCalleeAttr();
  return callee ? ns.lookupOp<MethodOp>(callee) : MethodOp();
}

LogicalResult CallOp::verifyInnerRefs(InnerRefNamespace &ns) {
  InnerRefAttr callee = getCalleeAttr();
  if (!callee)
    return emitOpError("requires attribute 'callee'");
  if (getTarget(ns))
    return success();
  return emitOpError("'") << callee << "' does not exist";
}

// The callee is an inner reference, which MLIR's symbol-based call machinery
// cannot follow: it sees no callable and resolves none. The method a call
// names is found with getTarget.

CallInterfaceCallable CallOp::getCallableForCallee() {
  return (*this)->getAttrOfType<SymbolRefAttr>(getCalleeAttrName());
}

void CallOp::setCalleeFromCallable(CallInterfaceCallable callee) {
  // `callee` holds inner references only, so a symbol reference clears it.
  (*this)->setAttr(getCalleeAttrName(),
                   llvm::dyn_cast_if_present<SymbolRefAttr>(callee));
}

Operation *CallOp::resolveCallable() { return nullptr; }

Operation *CallOp::resolveCallableInTable(SymbolTableCollection *) {
  return nullptr;
}

Operation::operand_range CallOp::getArgOperands() { return getOperands(); }

MutableOperandRange CallOp::getArgOperandsMutable() {
  return getOperandsMutable();
}

// A call keeps no per-argument or per-result attributes.

ArrayAttr CallOp::getArgAttrsAttr() { return {}; }

ArrayAttr CallOp::getResAttrsAttr() { return {}; }

void CallOp::setArgAttrsAttr(ArrayAttr) {}

void CallOp::setResAttrsAttr(ArrayAttr) {}

Attribute CallOp::removeArgAttrsAttr() { return {}; }

Attribute CallOp::removeResAttrsAttr() { return {}; }

//===----------------------------------------------------------------------===//
// Static block syntax, shared by the three block operations
//
//   ostrel.sblock(%a : i32 = %x) -> i32 attributes {maxThreads = 2 : i64} {...}

/// The type a plain or isolated static block carries inside for an input or
/// output type: the type itself.
static Type getPlainInnerType(Type type) { return type; }

/// The type a TambBlockOp carries inside for an input or output type: the
/// type a tamb value wraps. Any other type is kept as it is; the verifier
/// reports it.
static Type getTambInnerType(Type type) {
  if (auto value = dyn_cast<tamb::ValueType>(type))
    return value.getInnerType();
  return type;
}

template <typename OpT>
static ParseResult parseStaticBlockOp(OpAsmParser &parser,
                                      OperationState &result) {
  SmallVector<OpAsmParser::Argument, 1> args;
  SmallVector<OpAsmParser::UnresolvedOperand, 1> inputs;
  SmallVector<Type, 6> inputTypes;
  ArrayAttr names;
  SmallVector<Type> outputs;
  if (parsing_util::parseInitializerList(parser, args, inputs, inputTypes,
                                         names) ||
      parser.parseOptionalArrowTypeList(outputs))
    return failure();
  result.addTypes(outputs);

  if (parseCheckedAttrDict<OpT>(parser, result) ||
      parser.resolveOperands(inputs, inputTypes, parser.getNameLoc(),
                             result.operands))
    return failure();

  if constexpr (std::is_same_v<OpT, TambBlockOp>) {
    for (OpAsmParser::Argument &arg : args) {
      if (!isa<tamb::ValueType>(arg.type))
        return parser.emitError(parser.getCurrentLocation(),
                                "TambBlockOp inputs must be tamb::ValueType");
      arg.type = getTambInnerType(arg.type);
    }
  }

  Region *body = result.addRegion();
  if (parser.parseRegion(*body, args, /*enableNameShadowing=*/false))
    return failure();
  OpT::ensureTerminator(*body, parser.getBuilder(), result.location);
  return success();
}

template <typename OpT>
static void printStaticBlockOp(OpT op, OpAsmPrinter &printer) {
  Region &body = op.getBody();
  printer << ' ';
  parsing_util::printInitializerList(printer, op.getInputs(),
                                     body.empty() ? ArrayRef<BlockArgument>()
                                                  : body.getArguments());
  if (op->getNumResults() != 0)
    printer.printArrowTypeList(op->getResultTypes());
  ostrel::detail::printAttrDict(
      printer, op, {{op.getMaxThreadsAttrName(), op.getMaxThreadsAttr()}},
      /*withKeyword=*/true);
  printer << ' ';
  printer.printRegion(body, /*printEntryBlockArgs=*/false,
                      /*printBlockTerminators=*/true);
}

/// Builds a block operation with its single block: one argument of
/// `innerType(input type)` per input and an operand-less terminator.
template <typename OpT>
static void buildStaticBlockOp(OpBuilder &builder, OperationState &state,
                               TypeRange outputs, ValueRange inputs,
                               IntegerAttr maxThreads,
                               function_ref<Type(Type)> innerType) {
  state.addOperands(inputs);
  if (maxThreads)
    state.getOrAddProperties<typename OpT::Properties>().maxThreads =
        maxThreads;
  state.addTypes(outputs);
  Region *body = state.addRegion();
  OpT::ensureTerminator(*body, builder, state.location);
  Block &block = body->front();
  for (Value input : inputs)
    block.addArgument(innerType(input.getType()), input.getLoc());
}

/// The count rule of every block operation.
static LogicalResult verifyInputCount(Operation *op, ValueRange inputs,
                                      Block &block) {
  if (inputs.size() != block.getNumArguments())
    return op->emitOpError(
        "number of inputs must match number of block arguments");
  return success();
}

/// The bindings of a block whose arguments have the types of its inputs.
static LogicalResult verifyPlainBindings(Operation *op, ValueRange inputs,
                                         Block &block) {
  if (failed(verifyInputCount(op, inputs, block)))
    return failure();
  for (auto [input, arg] : llvm::zip_equal(inputs, block.getArguments()))
    if (input.getType() != arg.getType())
      return op->emitOpError("block argument type must match input type");
  return success();
}

/// The bindings of a TambBlockOp: each input is a tamb value whose inner
/// type its block argument carries, and each output is a tamb value.
static LogicalResult verifyTambBindings(Operation *op, ValueRange inputs,
                                        Block &block) {
  if (failed(verifyInputCount(op, inputs, block)))
    return failure();
  for (auto [input, arg] : llvm::zip_equal(inputs, block.getArguments())) {
    auto value = dyn_cast<tamb::ValueType>(input.getType());
    if (!value)
      return op->emitOpError(
                 "TambBlockOp inputs must be tamb::ValueType but got ")
             << input.getType();
    if (value.getInnerType() != arg.getType())
      return op->emitOpError("block argument type must match input type. Got ")
             << arg.getType() << " expected " << value.getInnerType();
  }
  for (Type type : op->getResultTypes())
    if (!isa<tamb::ValueType>(type))
      return op->emitOpError(
                 "TambBlockOp outputs must be tamb::ValueType but got ")
             << type;
  return success();
}

//===----------------------------------------------------------------------===//
// Inline static block markers

InlineStaticBlockEndOp InlineStaticBlockBeginOp::getEndOp() {
  if (!(*this)->getBlock())
    return {};
  for (Operation *op = *this; op; op = op->getNextNode())
    if (auto end = dyn_cast<InlineStaticBlockEndOp>(op))
      return end;
  return {};
}

InlineStaticBlockBeginOp InlineStaticBlockEndOp::getBeginOp() {
  if (!(*this)->getBlock())
    return {};
  for (Operation *op = *this; op; op = op->getPrevNode())
    if (auto begin = dyn_cast<InlineStaticBlockBeginOp>(op))
      return begin;
  return {};
}

//===----------------------------------------------------------------------===//
// PipelineHeaderOp

void PipelineHeaderOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getClock(), "clock");
  setNameFn(getReset(), "reset");
  setNameFn(getGo(), "go");
  setNameFn(getStall(), "stall");
}

//===----------------------------------------------------------------------===//
// Generated operation definitions
//===----------------------------------------------------------------------===//

#define GET_OP_CLASSES
#include "ostrel/IR/OstrelOps.cpp.inc"
