//===- VerilogEmitter.cpp - One unit as a Verilog module ------------------===//
//
// Verilog's width and signedness rules stay out of the way: every operand of
// an operation has the operation's own width (comparisons aside, whose
// operands are sized among themselves), a signed operation casts exactly its
// own operands, and a signed result is never nested into another
// expression, where an unsigned operand would make it unsigned.
//
// Only what drives something is written: the values that reach a port, a
// wire, a register or an instance's input, through other operations. An
// `arith` operation, a port read or a port access whose value reaches none
// of them is left out, whatever its type. A value that constants or ranges
// decide is written as a literal (DecideComparisons.h), and so is every
// constant; a value used once, with no name of its own, is nested into its
// user, to a small depth so that every line stays readable.
//
//===----------------------------------------------------------------------===//

#include "VerilogEmitter.h"

#include "DecideComparisons.h"
#include "VerilogNames.h"

#include "ostrel/IR/OstrelOps.h"
#include "ostrel/Target/ExportVerilog.h"

#include "quon/QuonDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/TypeSwitch.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::verilog;

/// The deepest nesting of expressions in one assignment.
static constexpr unsigned kMaxNestDepth = 3;
/// The widest literal written as one number; a wider one is a concatenation
/// of pieces this wide (Icarus Verilog reads no number of 65,536 bits).
static constexpr unsigned kLiteralPieceBits = 1024;

//===----------------------------------------------------------------------===//
// Types, names and locations
//===----------------------------------------------------------------------===//

/// The width of `type` as a bit vector, or 0 when it has none here.
static unsigned bitWidth(Type type) {
  if (isa<quon::ClockType>(type))
    return 1;
  if (auto integer = dyn_cast<IntegerType>(type))
    if (integer.isSignless() && integer.getWidth() >= 1 &&
        integer.getWidth() <= kMaxExportWidth)
      return integer.getWidth();
  return 0;
}

/// The type of the values a port or wire carries: a wire reports its
/// reference type as its port type.
static Type carriedType(Operation *op) {
  Type type = cast<PortOpInterface>(op).getPortType();
  if (auto ref = dyn_cast<PortRefType>(type))
    return ref.getPortType();
  return type;
}

/// Whether `op` is an `arith` operation of one result, which the export
/// writes as one net or expression.
static bool isArithValue(Operation &op) {
  return isa_and_nonnull<arith::ArithDialect>(op.getDialect()) &&
         op.getNumResults() == 1;
}

/// Whether `op` only computes a value, so that it is written only when the
/// value drives something.
static bool isValueOnly(Operation &op) {
  return isa<PortReadOp, GetPortOp>(op) ||
         isa_and_nonnull<arith::ArithDialect>(op.getDialect());
}

/// Whether `op`'s expression may stand inside another: a written `arith`
/// operation whose result is unsigned, all of whose types are bit vectors.
static bool isNestable(Operation *op) {
  if (!isa<arith::AddIOp, arith::SubIOp, arith::MulIOp, arith::DivUIOp,
           arith::RemUIOp, arith::AndIOp, arith::OrIOp, arith::XOrIOp,
           arith::ShLIOp, arith::ShRUIOp, arith::CmpIOp, arith::SelectOp,
           arith::ExtUIOp, arith::ExtSIOp, arith::TruncIOp>(op))
    return false;
  return bitWidth(op->getResult(0).getType()) &&
         llvm::all_of(op->getOperandTypes(),
                      [](Type type) { return bitWidth(type) != 0; });
}

/// Writes the declaration range of a vector of `width` bits, with its blank.
static raw_ostream &writeRange(raw_ostream &os, unsigned width) {
  if (width != 1)
    os << '[' << width - 1 << ":0] ";
  return os;
}

/// Writes `value` as a literal of `width` bits: `N'h…`, or for a wide one a
/// concatenation of pieces, one per line.
static void writeLiteral(raw_ostream &os, unsigned width, const APInt &value) {
  auto writeNumber = [&](unsigned bits, const APInt &number) {
    SmallString<32> digits;
    number.toString(digits, 16, /*Signed=*/false, /*formatAsCLiteral=*/false,
                    /*UpperCase=*/false);
    os << bits << "'h" << digits;
  };
  if (width <= kLiteralPieceBits) {
    writeNumber(width, value);
    return;
  }
  os << '{';
  unsigned high = width;
  while (high) {
    unsigned bits =
        high % kLiteralPieceBits ? high % kLiteralPieceBits : kLiteralPieceBits;
    high -= bits;
    os << "\n    ";
    writeNumber(bits, value.extractBits(bits, high));
    if (high)
      os << ',';
  }
  os << '}';
}

StringRef vantric::ostrel::verilog::getLocationName(Location loc) {
  if (auto name = dyn_cast<NameLoc>(loc))
    return name.getName().getValue();
  if (auto fused = dyn_cast<FusedLoc>(loc))
    for (Location inner : fused.getLocations())
      if (StringRef name = getLocationName(inner); !name.empty())
        return name;
  return {};
}

FileLineColLoc vantric::ostrel::verilog::findFileLocation(Location loc) {
  if (auto file = dyn_cast<FileLineColLoc>(loc))
    return file;
  if (auto name = dyn_cast<NameLoc>(loc))
    return findFileLocation(name.getChildLoc());
  if (auto callSite = dyn_cast<CallSiteLoc>(loc))
    return findFileLocation(callSite.getCallee());
  if (auto fused = dyn_cast<FusedLoc>(loc))
    for (Location inner : fused.getLocations())
      if (FileLineColLoc file = findFileLocation(inner))
        return file;
  return {};
}

void vantric::ostrel::verilog::writeCommentText(raw_ostream &os,
                                                StringRef text) {
  auto isControl = [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  };
  // Most names hold no control character and go out in one piece.
  while (!text.empty()) {
    size_t clean = llvm::find_if(text, isControl) - text.begin();
    os << text.take_front(clean);
    if (clean == text.size())
      return;
    os << '?';
    text = text.drop_front(clean + 1);
  }
}

bool vantric::ostrel::verilog::writeFileLocation(raw_ostream &os,
                                                 Location loc) {
  FileLineColLoc file = findFileLocation(loc);
  if (!file)
    return false;
  writeCommentText(os, file.getFilename().getValue());
  os << ':' << file.getLine() << ':' << file.getColumn();
  return true;
}

//===----------------------------------------------------------------------===//
// ModuleEmitter
//===----------------------------------------------------------------------===//

namespace {
/// A declared net or register: its name, width and the location its comment
/// gives, if any.
struct Declaration {
  StringRef name;
  unsigned width;
  std::optional<Location> loc;
};

/// How an operand is written.
enum class OperandStyle {
  /// The whole right-hand side of an assignment or a condition.
  Top,
  /// An operand of an operator: a nested expression is parenthesised.
  Operand,
  /// An operand of a signed operator, cast with `$signed`.
  Signed,
};

class ModuleEmitter {
public:
  ModuleEmitter(Operation *unit, ModuleInfo &info, TargetLookup lookupTarget,
                const EmitterOptions &options, llvm::StringSaver &saver,
                raw_ostream &os)
      : block(unit->getRegion(0).front()), unit(unit), info(info),
        lookupTarget(lookupTarget),
        decided(options.decided ? *options.decided : noDecisions),
        locations(options.locations), saver(saver), os(os) {}

  LogicalResult emit();

private:
  /// Reports an error at `op`; the module is then not written.
  InFlightDiagnostic error(Operation *op) {
    hadError = true;
    return mlir::emitError(op->getLoc());
  }
  /// Reports that `op` has no hardware form.
  LogicalResult unsupported(Operation *op) {
    error(op) << "operation '" << op->getName() << "' has no hardware form";
    return failure();
  }
  /// The width of a value's type, reporting the type at `op` when it has no
  /// bit vector.
  unsigned widthOf(Operation *op, Type type);
  StringRef nameOf(Value value) const { return valueNames.lookup(value); }
  /// Whether `value`, used by `user`, can be written: it is a constant, a
  /// nested expression or has a net; reports it at `user` when not (a unit's
  /// block argument, or a value of something left out), unless an error came
  /// before.
  bool available(Operation *user, Value value);
  /// Whether `value` is written as a net, reporting it at `user` when not.
  bool hasNet(Operation *user, Value value);

  /// Sorts the body's operations by kind, marks the values that drive
  /// something and counts their uses.
  void collectOperations();
  /// Whether `op` is written: it is structure, or its value drives
  /// something.
  bool isWritten(Operation &op) const {
    return !isValueOnly(op) || live.contains(&op);
  }
  /// Chooses the values nested into their one user.
  void chooseNested();
  /// Whether the one use of a value, operand `index` of `user`, may hold a
  /// nested expression.
  static bool acceptsNested(Operation *user, unsigned index);

  // Declarations, each claiming its name; `declareNames` calls them in the
  // order names are claimed.
  void declareNames();
  void declarePort(Operation *port);
  void declareInstance(Operation *instance);
  void declareWire(Operation *wire);
  void declareNamedRegister(quon::RegOp reg);
  void declareNamedValue(Operation *op);
  void declareInstancePorts(Operation *instance);
  void declareAccess(GetPortOp access);
  void declareRead(PortReadOp read);
  void declareUnnamedRegister(quon::RegOp reg);
  void declareComputedValue(Operation *op);

  /// The net of the instance port `access` reaches, or empty after an
  /// error.
  StringRef getInstancePortNet(GetPortOp access);

  // Statements, one function per kind of operation.
  LogicalResult emitOperation(Operation &op);
  LogicalResult emitOutputWire(OutputWireOp wire);
  LogicalResult emitWrite(PortWriteOp write);
  LogicalResult emitInstance(Operation *instance);
  LogicalResult emitRegister(quon::RegOp reg);
  LogicalResult emitVariable(VarOp var);
  LogicalResult emitVariableAccess(GetVarOp access);
  LogicalResult emitArith(Operation &op);

  // Expressions, written to `os`.
  /// Writes an operand: a literal, a nested expression or a net.
  void writeOperand(Value value, OperandStyle style = OperandStyle::Operand);
  /// Writes the expression of the `arith` operation `op`.
  LogicalResult writeExpression(Operation *op);
  LogicalResult writeConstant(arith::ConstantOp constant, unsigned width);
  LogicalResult writeBinary(Operation *op, StringRef symbol,
                            bool isSigned = false);
  LogicalResult writeSignedShiftRight(arith::ShRSIOp shift);
  LogicalResult writeComparison(arith::CmpIOp cmp);
  LogicalResult writeSelect(arith::SelectOp select);
  LogicalResult writeZeroExtension(arith::ExtUIOp ext, unsigned width);
  LogicalResult writeSignExtension(arith::ExtSIOp ext, unsigned width);
  LogicalResult writeTruncation(arith::TruncIOp trunc, unsigned width);

  /// Writes ` // file:line:col` for `loc` when locations are written.
  void writeLocation(Location loc);
  /// Writes the module's header and declarations.
  void emitDeclarations();

  static const DecidedValues noDecisions;

  Block &block;
  Operation *unit;
  ModuleInfo &info;
  TargetLookup lookupTarget;
  const DecidedValues &decided;
  bool locations;
  /// Where the port names go, which the unit's parents read.
  llvm::StringSaver &saver;
  /// The module's other names, which live while it is written.
  llvm::BumpPtrAllocator nameAllocator;
  NameScope names{nameAllocator};
  raw_ostream &os;
  bool hadError = false;
  /// The file of the last location written, and its text for a comment.
  StringAttr lastFile;
  std::string lastFileText;
  unsigned netCount = 0;
  unsigned registerCount = 0;

  /// The body's operations of each kind the declarations visit, in text
  /// order.
  SmallVector<Operation *> ports, instances;
  SmallVector<GetPortOp> accesses;
  SmallVector<PortReadOp> reads;
  SmallVector<quon::RegOp> registers;
  SmallVector<Operation *> computedValues;
  /// The value-only operations whose values drive something.
  DenseSet<Operation *> live;
  /// Per value read by something written, after resolution: the number of
  /// its uses, and the last of them (user, operand index).
  DenseMap<Value, std::pair<unsigned, std::pair<Operation *, unsigned>>> uses;
  /// The operations written inside their one user's expression.
  DenseSet<Operation *> nested;
  DenseMap<Value, StringRef> valueNames;
  /// The instances of the unit by inner name, for one-step child paths.
  DenseMap<StringAttr, Operation *> instancesBySymbol;
  DenseMap<Operation *, StringRef> instanceNames;
  /// Per instance, the module of its target and the parent's net of each of
  /// the target's ports.
  DenseMap<Operation *, std::pair<const ModuleInfo *, SmallVector<StringRef>>>
      instancePorts;
  SmallVector<Declaration> nets;
  SmallVector<Declaration> regs;
};
} // namespace

const DecidedValues ModuleEmitter::noDecisions;

unsigned ModuleEmitter::widthOf(Operation *op, Type type) {
  unsigned width = bitWidth(type);
  if (!width) {
    auto integer = dyn_cast<IntegerType>(type);
    if (integer && integer.isSignless())
      error(op) << "type " << type << " is wider than the " << kMaxExportWidth
                << " bits the export writes";
    else
      error(op) << "type " << type << " has no hardware form";
  }
  return width;
}

bool ModuleEmitter::available(Operation *user, Value value) {
  value = decided.resolve(value);
  if (decided.getConstant(value))
    return true;
  if (Operation *def = value.getDefiningOp(); def && nested.contains(def))
    return true;
  return hasNet(user, value);
}

bool ModuleEmitter::hasNet(Operation *user, Value value) {
  if (!nameOf(decided.resolve(value)).empty())
    return true;
  if (!hadError)
    error(user) << "operand has no hardware form";
  return false;
}

void ModuleEmitter::collectOperations() {
  // Everything that is not value-only is written, so its operands drive
  // something; so do the operands of every live value, transitively. A
  // constant operand is a literal and drives nothing of its own.
  SmallVector<Operation *> worklist;
  auto markOperands = [&](Operation &op) {
    for (auto [index, operand] : llvm::enumerate(op.getOperands())) {
      Value value = decided.resolve(operand);
      if (decided.getConstant(value))
        continue;
      auto &[count, last] = uses[value];
      ++count;
      last = {&op, static_cast<unsigned>(index)};
      Operation *def = value.getDefiningOp();
      if (def && def->getBlock() == &block && isValueOnly(*def) &&
          live.insert(def).second)
        worklist.push_back(def);
    }
  };
  for (Operation &op : block) {
    if (isa<InputPortOp, OutputPortOp>(op)) {
      ports.push_back(&op);
    } else if (isa<InstanceOp, ContainerInstanceOp>(op)) {
      instances.push_back(&op);
    } else if (auto reg = dyn_cast<quon::RegOp>(op)) {
      registers.push_back(reg);
    } else if (auto access = dyn_cast<GetPortOp>(op)) {
      accesses.push_back(access);
    } else if (auto read = dyn_cast<PortReadOp>(op)) {
      reads.push_back(read);
    } else if (isArithValue(op)) {
      computedValues.push_back(&op);
    }
    if (!isValueOnly(op))
      markOperands(op);
  }
  while (!worklist.empty())
    markOperands(*worklist.pop_back_val());
}

bool ModuleEmitter::acceptsNested(Operation *user, unsigned index) {
  // A truncation and a sign extension select bits of their operand, which
  // only a net has; a clock and an asynchronous reset are edges of a net.
  if (isa<arith::TruncIOp, arith::ExtSIOp>(user))
    return false;
  if (auto reg = dyn_cast<quon::RegOp>(user)) {
    unsigned clk = reg.getODSOperandIndexAndLength(1).first;
    unsigned rst = reg.getODSOperandIndexAndLength(2).first;
    return index != clk && !(reg.getAsyncReset() && index == rst);
  }
  return true;
}

void ModuleEmitter::chooseNested() {
  // Operands first, without recursion: a chain of single uses may be as
  // long as the module. An expression's depth is one more than that of its
  // deepest nested operand; past the limit, the value gets a net, whose
  // depth as an operand is that of a name.
  DenseMap<Operation *, unsigned> depth;
  DenseSet<Operation *> seen;
  auto isLiveArith = [&](Value value) -> Operation * {
    Operation *def = decided.resolve(value).getDefiningOp();
    return def && def->getBlock() == &block && live.contains(def) &&
                   isArithValue(*def)
               ? def
               : nullptr;
  };
  auto decide = [&](Operation *op) {
    unsigned own = 1;
    for (Value operand : op->getOperands())
      if (Operation *def = isLiveArith(operand); def && nested.contains(def))
        own = std::max(own, depth.lookup(def) + 1);
    Value result = op->getResult(0);
    auto it = uses.find(result);
    if (own > kMaxNestDepth || !isNestable(op) || it == uses.end() ||
        it->second.first != 1 || !getLocationName(op->getLoc()).empty())
      return;
    auto [user, index] = it->second.second;
    if (!acceptsNested(user, index))
      return;
    nested.insert(op);
    depth[op] = own;
  };
  SmallVector<std::pair<Operation *, unsigned>> stack;
  for (Operation *root : computedValues) {
    if (!live.contains(root) || !seen.insert(root).second)
      continue;
    stack.push_back({root, 0});
    while (!stack.empty()) {
      auto &[op, next] = stack.back();
      if (next < op->getNumOperands()) {
        Operation *def = isLiveArith(op->getOperand(next++));
        if (def && seen.insert(def).second)
          stack.push_back({def, 0});
        continue;
      }
      decide(op);
      stack.pop_back();
    }
  }
}

//===----------------------------------------------------------------------===//
// Declarations
//===----------------------------------------------------------------------===//

void ModuleEmitter::declarePort(Operation *port) {
  unsigned width = widthOf(port, carriedType(port));
  StringRef name = saver.save(names.claim(getPreferredName(port)));
  valueNames[port->getResult(0)] = name;
  if (StringAttr symbol = brell::InnerSymbolTable::getInnerSymbol(port))
    info.portIndex.try_emplace(symbol, info.ports.size());
  info.ports.push_back({name, width});
}

void ModuleEmitter::declareInstance(Operation *instance) {
  instanceNames[instance] = names.claim(getPreferredName(instance));
  instancesBySymbol[brell::InnerSymbolTable::getInnerSymbol(instance)] =
      instance;
}

void ModuleEmitter::declareWire(Operation *wire) {
  unsigned width = widthOf(wire, carriedType(wire));
  StringRef name = names.claim(getPreferredName(wire));
  for (Value result : wire->getResults())
    valueNames[result] = name;
  nets.push_back({name, width, wire->getLoc()});
}

void ModuleEmitter::declareNamedRegister(quon::RegOp reg) {
  StringRef wanted;
  if (StringAttr hint = reg.getNameAttr(); hint && !hint.empty())
    wanted = hint.getValue();
  else
    wanted = getLocationName(reg.getLoc());
  if (wanted.empty())
    return;
  unsigned width = widthOf(reg, reg.getType());
  StringRef name = names.claim(wanted);
  valueNames[reg.getQ()] = name;
  regs.push_back({name, width, reg.getLoc()});
}

void ModuleEmitter::declareNamedValue(Operation *op) {
  StringRef wanted = getLocationName(op->getLoc());
  if (wanted.empty() || nested.contains(op))
    return;
  if (unsigned width = bitWidth(op->getResult(0).getType())) {
    StringRef name = names.claim(wanted);
    valueNames[op->getResult(0)] = name;
    nets.push_back({name, width, op->getLoc()});
  }
}

void ModuleEmitter::declareInstancePorts(Operation *instance) {
  // The nets of the instance's ports, `<instance>_<port>`.
  const ModuleInfo *child = lookupTarget(instance);
  if (!child) {
    error(instance) << "instance target has not been written";
    return;
  }
  StringRef instanceName = instanceNames.lookup(instance);
  auto &[target, portNets] = instancePorts[instance];
  target = child;
  portNets.reserve(child->ports.size());
  for (auto [portName, width] : child->ports) {
    StringRef net = names.claim(instanceName + "_" + portName);
    portNets.push_back(net);
    nets.push_back({net, width, instance->getLoc()});
  }
}

StringRef ModuleEmitter::getInstancePortNet(GetPortOp access) {
  Operation *instance = access.getScope().getDefiningOp();
  if (auto path = dyn_cast_or_null<PathOp>(instance)) {
    // A one-step child path names an instance of this unit, as
    // --canonicalize folds it.
    ArrayAttr steps = path.getPath();
    auto step =
        steps.size() == 1 ? dyn_cast<PathStepAttr>(steps[0]) : PathStepAttr();
    instance = nullptr;
    if (step && step.getDirection() == PathDirection::Child && step.getChild())
      instance = instancesBySymbol.lookup(step.getChild().getAttr());
    if (!instance) {
      // Accesses through paths of several steps, or with parent steps, reach
      // ports of units placed elsewhere, which routing turns into ports of
      // the units along the way; one left here is reported.
      error(access) << "port access through a path of " << steps.size()
                    << (steps.size() == 1 ? " step" : " steps")
                    << " cannot be exported: only ports of the unit's own "
                       "instances are connected";
      return {};
    }
  }
  auto ports = instance ? instancePorts.find(instance) : instancePorts.end();
  if (ports == instancePorts.end() || instance->getBlock() != &block) {
    error(access) << "port access through a scope reference that is no "
                     "instance of this unit has no hardware form";
    return {};
  }
  auto &[child, portNets] = ports->second;
  auto index = child->portIndex.find(access.getPortSymbolAttr().getAttr());
  if (index == child->portIndex.end()) {
    error(access) << "port @" << access.getPortSymbol()
                  << " is not a port of the instance";
    return {};
  }
  return portNets[index->second];
}

void ModuleEmitter::declareAccess(GetPortOp access) {
  if (StringRef net = getInstancePortNet(access); !net.empty())
    valueNames[access.getResult()] = net;
}

void ModuleEmitter::declareRead(PortReadOp read) {
  if (StringRef net = nameOf(read.getPort()); !net.empty()) {
    widthOf(read, read.getType());
    valueNames[read.getResult()] = net;
  }
}

void ModuleEmitter::declareUnnamedRegister(quon::RegOp reg) {
  if (!nameOf(reg.getQ()).empty())
    return;
  if (unsigned width = widthOf(reg, reg.getType())) {
    StringRef name = names.claim("_r" + Twine(registerCount++));
    valueNames[reg.getQ()] = name;
    regs.push_back({name, width, reg.getLoc()});
  }
}

void ModuleEmitter::declareComputedValue(Operation *op) {
  Value result = op->getResult(0);
  if (nested.contains(op) || !nameOf(result).empty())
    return;
  if (unsigned width = bitWidth(result.getType())) {
    StringRef name = names.claim("_t" + Twine(netCount++));
    valueNames[result] = name;
    nets.push_back({name, width, std::nullopt});
  }
}

void ModuleEmitter::declareNames() {
  // User names first, in text order, so a derived name never takes one:
  // the ports, then instances, wires, named registers and named values.
  for (Operation *port : ports)
    declarePort(port);
  for (Operation &op : block) {
    if (isa<InstanceOp, ContainerInstanceOp>(op))
      declareInstance(&op);
    else if (isa<InputWireOp, OutputWireOp>(op))
      declareWire(&op);
    else if (auto reg = dyn_cast<quon::RegOp>(op))
      declareNamedRegister(reg);
    else if (isArithValue(op) && live.contains(&op))
      declareNamedValue(&op);
  }
  for (Operation *instance : instances)
    declareInstancePorts(instance);
  // Values whose net is another's: accesses and reads name the net they
  // reach. Accesses come first, since a read may precede its access in a
  // graph region.
  for (GetPortOp access : accesses)
    if (isWritten(*access))
      declareAccess(access);
  for (PortReadOp read : reads)
    if (isWritten(*read))
      declareRead(read);
  // Registers and computed values without names get theirs before anything
  // is written, since a graph region may use them above their definition.
  for (quon::RegOp reg : registers)
    declareUnnamedRegister(reg);
  for (Operation *op : computedValues)
    if (isWritten(*op))
      declareComputedValue(op);
}

//===----------------------------------------------------------------------===//
// Expressions
//===----------------------------------------------------------------------===//

void ModuleEmitter::writeOperand(Value value, OperandStyle style) {
  value = decided.resolve(value);
  bool isSigned = style == OperandStyle::Signed;
  if (isSigned)
    os << "$signed(";
  if (std::optional<APInt> constant = decided.getConstant(value)) {
    writeLiteral(os, bitWidth(value.getType()), *constant);
  } else if (Operation *def = value.getDefiningOp();
             def && nested.contains(def)) {
    // A concatenation and a bit selection are primaries of their own.
    bool parens = style == OperandStyle::Operand &&
                  !isa<arith::ExtUIOp, arith::ExtSIOp, arith::TruncIOp>(def);
    if (parens)
      os << '(';
    (void)writeExpression(def);
    if (parens)
      os << ')';
  } else {
    os << nameOf(value);
  }
  if (isSigned)
    os << ')';
}

LogicalResult ModuleEmitter::writeConstant(arith::ConstantOp constant,
                                           unsigned width) {
  auto value = dyn_cast<IntegerAttr>(constant.getValue());
  if (!value)
    return unsupported(constant);
  writeLiteral(os, width, value.getValue());
  return success();
}

LogicalResult ModuleEmitter::writeBinary(Operation *op, StringRef symbol,
                                         bool isSigned) {
  OperandStyle style = isSigned ? OperandStyle::Signed : OperandStyle::Operand;
  writeOperand(op->getOperand(0), style);
  os << ' ' << symbol << ' ';
  writeOperand(op->getOperand(1), style);
  return success();
}

LogicalResult ModuleEmitter::writeSignedShiftRight(arith::ShRSIOp shift) {
  // The shift amount stays unsigned; only the shifted value is signed, so
  // the vacated bits take its sign.
  writeOperand(shift.getLhs(), OperandStyle::Signed);
  os << " >>> ";
  writeOperand(shift.getRhs());
  return success();
}

LogicalResult ModuleEmitter::writeComparison(arith::CmpIOp cmp) {
  using Predicate = arith::CmpIPredicate;
  switch (cmp.getPredicate()) {
  case Predicate::eq:
    return writeBinary(cmp, "==");
  case Predicate::ne:
    return writeBinary(cmp, "!=");
  case Predicate::slt:
    return writeBinary(cmp, "<", /*isSigned=*/true);
  case Predicate::sle:
    return writeBinary(cmp, "<=", /*isSigned=*/true);
  case Predicate::sgt:
    return writeBinary(cmp, ">", /*isSigned=*/true);
  case Predicate::sge:
    return writeBinary(cmp, ">=", /*isSigned=*/true);
  case Predicate::ult:
    return writeBinary(cmp, "<");
  case Predicate::ule:
    return writeBinary(cmp, "<=");
  case Predicate::ugt:
    return writeBinary(cmp, ">");
  case Predicate::uge:
    return writeBinary(cmp, ">=");
  }
  return unsupported(cmp);
}

LogicalResult ModuleEmitter::writeSelect(arith::SelectOp select) {
  writeOperand(select.getCondition());
  os << " ? ";
  writeOperand(select.getTrueValue());
  os << " : ";
  writeOperand(select.getFalseValue());
  return success();
}

LogicalResult ModuleEmitter::writeZeroExtension(arith::ExtUIOp ext,
                                                unsigned width) {
  unsigned operandWidth = bitWidth(ext.getIn().getType());
  os << "{{" << width - operandWidth << "{1'b0}}, ";
  writeOperand(ext.getIn());
  os << '}';
  return success();
}

LogicalResult ModuleEmitter::writeSignExtension(arith::ExtSIOp ext,
                                                unsigned width) {
  unsigned operandWidth = bitWidth(ext.getIn().getType());
  Value in = decided.resolve(ext.getIn());
  if (std::optional<APInt> constant = decided.getConstant(in)) {
    writeLiteral(os, width, constant->sext(width));
    return success();
  }
  StringRef operand = nameOf(in);
  os << "{{" << width - operandWidth << '{' << operand;
  // A one-bit net cannot be indexed: its sign is the net itself.
  if (operandWidth != 1)
    os << '[' << operandWidth - 1 << ']';
  os << "}}, " << operand << '}';
  return success();
}

LogicalResult ModuleEmitter::writeTruncation(arith::TruncIOp trunc,
                                             unsigned width) {
  Value in = decided.resolve(trunc.getIn());
  if (std::optional<APInt> constant = decided.getConstant(in)) {
    writeLiteral(os, width, constant->trunc(width));
    return success();
  }
  os << nameOf(in);
  if (width == 1)
    os << "[0]";
  else
    os << '[' << width - 1 << ":0]";
  return success();
}

LogicalResult ModuleEmitter::writeExpression(Operation *op) {
  unsigned width = bitWidth(op->getResult(0).getType());
  return llvm::TypeSwitch<Operation *, LogicalResult>(op)
      .Case([&](arith::ConstantOp constant) {
        return writeConstant(constant, width);
      })
      .Case([&](arith::AddIOp add) { return writeBinary(add, "+"); })
      .Case([&](arith::SubIOp sub) { return writeBinary(sub, "-"); })
      .Case([&](arith::MulIOp mul) { return writeBinary(mul, "*"); })
      .Case([&](arith::DivUIOp div) { return writeBinary(div, "/"); })
      .Case([&](arith::DivSIOp div) {
        return writeBinary(div, "/", /*isSigned=*/true);
      })
      .Case([&](arith::RemUIOp rem) { return writeBinary(rem, "%"); })
      .Case([&](arith::RemSIOp rem) {
        return writeBinary(rem, "%", /*isSigned=*/true);
      })
      .Case([&](arith::AndIOp andOp) { return writeBinary(andOp, "&"); })
      .Case([&](arith::OrIOp orOp) { return writeBinary(orOp, "|"); })
      .Case([&](arith::XOrIOp xorOp) { return writeBinary(xorOp, "^"); })
      .Case([&](arith::ShLIOp shift) { return writeBinary(shift, "<<"); })
      .Case([&](arith::ShRUIOp shift) { return writeBinary(shift, ">>"); })
      .Case([&](arith::ShRSIOp shift) { return writeSignedShiftRight(shift); })
      .Case([&](arith::CmpIOp cmp) { return writeComparison(cmp); })
      .Case([&](arith::SelectOp select) { return writeSelect(select); })
      .Case([&](arith::ExtUIOp ext) { return writeZeroExtension(ext, width); })
      .Case([&](arith::ExtSIOp ext) { return writeSignExtension(ext, width); })
      .Case(
          [&](arith::TruncIOp trunc) { return writeTruncation(trunc, width); })
      .Default([&](Operation *other) { return unsupported(other); });
}

//===----------------------------------------------------------------------===//
// Statements
//===----------------------------------------------------------------------===//

LogicalResult ModuleEmitter::emitOutputWire(OutputWireOp wire) {
  if (!available(wire, wire.getInput()))
    return failure();
  os << "  assign " << nameOf(wire.getPort()) << " = ";
  writeOperand(wire.getInput(), OperandStyle::Top);
  os << ";\n";
  return success();
}

LogicalResult ModuleEmitter::emitWrite(PortWriteOp write) {
  if (!hasNet(write, write.getPort()) || !available(write, write.getValue()))
    return failure();
  os << "  assign " << nameOf(write.getPort()) << " = ";
  writeOperand(write.getValue(), OperandStyle::Top);
  os << ";\n";
  return success();
}

LogicalResult ModuleEmitter::emitInstance(Operation *instance) {
  auto ports = instancePorts.find(instance);
  // A target that was not written is reported with the declarations.
  if (ports == instancePorts.end())
    return failure();
  auto &[child, portNets] = ports->second;
  os << "  " << child->name << " " << instanceNames.lookup(instance);
  if (child->ports.empty()) {
    os << " ();";
    writeLocation(instance->getLoc());
    os << '\n';
    return success();
  }
  os << " (";
  writeLocation(instance->getLoc());
  os << '\n';
  for (auto [index, port] : llvm::enumerate(child->ports)) {
    os << "    ." << port.first << "(" << portNets[index] << ")";
    os << (index + 1 == child->ports.size() ? "\n" : ",\n");
  }
  os << "  );\n";
  return success();
}

LogicalResult ModuleEmitter::emitRegister(quon::RegOp reg) {
  StringRef name = nameOf(reg.getQ());
  if (!hasNet(reg, reg.getClk()) || !available(reg, reg.getD()))
    return failure();
  if (reg.getRst() &&
      (!available(reg, reg.getRst()) || !available(reg, reg.getInit())))
    return failure();
  // A register without a width is reported with the declarations.
  if (name.empty())
    return failure();
  // A reset that constants decide is no condition: never asserted, the
  // register only loads; always asserted, it only takes its reset value.
  Value rst = reg.getRst() ? decided.resolve(reg.getRst()) : Value();
  std::optional<APInt> rstConstant =
      rst ? decided.getConstant(rst) : std::nullopt;
  bool asyncReset = rst && !rstConstant && reg.getAsyncReset();
  if (asyncReset && !hasNet(reg, rst))
    return failure();
  os << "  always @(posedge " << nameOf(reg.getClk());
  if (asyncReset)
    os << " or posedge " << nameOf(rst);
  os << ")\n";
  if (rstConstant) {
    os << "    " << name << " <= ";
    writeOperand(rstConstant->isZero() ? reg.getD() : reg.getInit(),
                 OperandStyle::Top);
    os << ";\n";
    return success();
  }
  if (rst) {
    os << "    if (";
    writeOperand(rst, OperandStyle::Top);
    os << ")\n      " << name << " <= ";
    writeOperand(reg.getInit(), OperandStyle::Top);
    os << ";\n    else\n  ";
  }
  os << "    " << name << " <= ";
  writeOperand(reg.getD(), OperandStyle::Top);
  os << ";\n";
  return success();
}

LogicalResult ModuleEmitter::emitVariable(VarOp var) {
  mlir::emitWarning(var.getLoc()) << "variable @" << getPreferredName(var)
                                  << " has no hardware form and is left out";
  return success();
}

LogicalResult ModuleEmitter::emitVariableAccess(GetVarOp access) {
  mlir::emitWarning(access.getLoc())
      << "access to variable @" << access.getVarName()
      << " has no hardware form and is left out";
  return success();
}

/// Whether `op` writes the bits of its first operand, which then needs a
/// net.
static bool selectsBits(Operation &op) {
  return isa<arith::TruncIOp, arith::ExtSIOp>(op);
}

LogicalResult ModuleEmitter::emitArith(Operation &op) {
  unsigned width = widthOf(&op, op.getResult(0).getType());
  for (Value operand : op.getOperands())
    if (!widthOf(&op, operand.getType()) || !available(&op, operand))
      return failure();
  if (!width)
    return failure();
  // Nested expressions are written inside their user; their operands were
  // checked above, when their own turn came in the body.
  if (nested.contains(&op))
    return success();
  if (selectsBits(op)) {
    Value in = decided.resolve(op.getOperand(0));
    if (!decided.getConstant(in) && !hasNet(&op, in))
      return failure();
  }
  // The statement is written as it is built: on an error the whole text is
  // dropped, so a statement left half written is never seen.
  os << "  assign " << nameOf(op.getResult(0)) << " = ";
  if (failed(writeExpression(&op)))
    return failure();
  os << ";\n";
  return success();
}

LogicalResult ModuleEmitter::emitOperation(Operation &op) {
  if (!isWritten(op))
    return success();
  return llvm::TypeSwitch<Operation *, LogicalResult>(&op)
      // Declared, named or connected elsewhere. A nested container is a unit
      // of its own, and a module nested in the unit holds designs of its
      // own, which the driver writes.
      .Case<InputPortOp, OutputPortOp, InputWireOp, GetPortOp, PortReadOp,
            PathOp, ContainerOp, ModuleOp>(
          [](Operation *) { return success(); })
      .Case([&](OutputWireOp wire) { return emitOutputWire(wire); })
      .Case([&](PortWriteOp write) { return emitWrite(write); })
      .Case<InstanceOp, ContainerInstanceOp>(
          [&](Operation *instance) { return emitInstance(instance); })
      .Case([&](quon::RegOp reg) { return emitRegister(reg); })
      .Case([&](VarOp var) { return emitVariable(var); })
      .Case([&](GetVarOp access) { return emitVariableAccess(access); })
      .Default([&](Operation *other) {
        if (isArithValue(*other))
          return emitArith(*other);
        return unsupported(other);
      });
}

void ModuleEmitter::writeLocation(Location loc) {
  if (!locations)
    return;
  FileLineColLoc file = findFileLocation(loc);
  if (!file)
    return;
  // A module's locations are mostly in one file, whose name is made safe
  // for a comment once.
  StringAttr filename = file.getFilename();
  if (filename != lastFile) {
    lastFile = filename;
    lastFileText.clear();
    llvm::raw_string_ostream stream(lastFileText);
    writeCommentText(stream, filename.getValue());
  }
  os << " // " << lastFileText << ':' << file.getLine() << ':'
     << file.getColumn();
}

void ModuleEmitter::emitDeclarations() {
  os << "module " << info.name;
  if (info.ports.empty()) {
    os << ';';
    writeLocation(unit->getLoc());
    os << '\n';
  } else {
    os << " (";
    writeLocation(unit->getLoc());
    os << '\n';
    for (auto [index, port] : llvm::enumerate(ports)) {
      auto [name, width] = info.ports[index];
      writeRange(os << "  " << (isa<InputPortOp>(port) ? "input " : "output")
                    << " wire ",
                 width)
          << name;
      if (index + 1 != ports.size())
        os << ',';
      writeLocation(port->getLoc());
      os << '\n';
    }
    os << ");\n";
  }
  auto declare = [&](StringRef kind, const Declaration &declaration) {
    writeRange(os << "  " << kind << ' ', declaration.width)
        << declaration.name << ';';
    if (declaration.loc)
      writeLocation(*declaration.loc);
    os << '\n';
  };
  for (const Declaration &net : nets)
    declare("wire", net);
  for (const Declaration &reg : regs)
    declare("reg", reg);
}

LogicalResult ModuleEmitter::emit() {
  collectOperations();
  chooseNested();
  declareNames();
  // Every name is known once declared, so the statements follow the
  // declarations directly; after an error the caller drops the text.
  emitDeclarations();
  bool written = true;
  for (Operation &op : block)
    written &= succeeded(emitOperation(op));
  if (!written || hadError)
    return failure();
  os << "endmodule\n";
  return success();
}

LogicalResult vantric::ostrel::verilog::emitModule(
    Operation *unit, ModuleInfo &info, TargetLookup lookupTarget,
    const EmitterOptions &options, llvm::StringSaver &saver, raw_ostream &os) {
  return ModuleEmitter(unit, info, lookupTarget, options, saver, os).emit();
}
