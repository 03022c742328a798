//===- VerilogEmitter.cpp - One unit as a Verilog module ------------------===//
//
// One assignment per operation keeps Verilog's width and signedness rules
// out of the way: every operand is a net of its own width, and a signed
// operation casts exactly its own operands.
//
// Only what drives something is written: the values that reach a port, a
// wire, a register or an instance's input, through other operations. An
// `arith` operation, a port read or a port access whose value reaches none
// of them is left out, whatever its type.
//
//===----------------------------------------------------------------------===//

#include "VerilogEmitter.h"

#include "VerilogNames.h"

#include "ostrel/IR/OstrelOps.h"
#include "ostrel/Target/ExportVerilog.h"

#include "quon/QuonDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/TypeSwitch.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::verilog;

//===----------------------------------------------------------------------===//
// Types and names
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
/// writes as one net.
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

/// Writes the declaration range of a vector of `width` bits, with its blank.
static raw_ostream &writeRange(raw_ostream &os, unsigned width) {
  if (width != 1)
    os << '[' << width - 1 << ":0] ";
  return os;
}

//===----------------------------------------------------------------------===//
// ModuleEmitter
//===----------------------------------------------------------------------===//

namespace {
class ModuleEmitter {
public:
  ModuleEmitter(Operation *unit, ModuleInfo &info, TargetLookup lookupTarget,
                llvm::StringSaver &saver, raw_ostream &os)
      : block(unit->getRegion(0).front()), info(info),
        lookupTarget(lookupTarget), saver(saver), os(os) {}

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
  /// Whether `value`, used by `user`, has a net; reports it at `user` when
  /// not (a unit's block argument, or a value of something left out), unless
  /// an error came before.
  bool named(Operation *user, Value value);
  /// A new net `_t<k>` for `value`.
  StringRef newNet(Value value, unsigned width);

  /// Sorts the body's operations by kind and marks the values that drive
  /// something.
  void collectOperations();
  /// Whether `op` is written: it is structure, or its value drives
  /// something.
  bool isWritten(Operation &op) const {
    return !isValueOnly(op) || live.contains(&op);
  }

  // Declarations, each claiming its name; `declareNames` calls them in the
  // order names are claimed.
  void declareNames();
  void declarePort(Operation *port);
  void declareInstance(Operation *instance);
  void declareWire(Operation *wire);
  void declareNamedRegister(quon::RegOp reg);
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
  LogicalResult emitConstant(arith::ConstantOp constant, unsigned width);
  LogicalResult emitBinary(Operation *op, StringRef symbol,
                           bool isSigned = false);
  LogicalResult emitSignedShiftRight(arith::ShRSIOp shift);
  LogicalResult emitComparison(arith::CmpIOp cmp);
  LogicalResult emitSelect(arith::SelectOp select);
  LogicalResult emitZeroExtension(arith::ExtUIOp ext, unsigned width);
  LogicalResult emitSignExtension(arith::ExtSIOp ext, unsigned width);
  LogicalResult emitTruncation(arith::TruncIOp trunc, unsigned width);

  /// Writes the module's header and declarations.
  void emitDeclarations();

  Block &block;
  ModuleInfo &info;
  TargetLookup lookupTarget;
  /// Where the port names go, which the unit's parents read.
  llvm::StringSaver &saver;
  /// The module's other names, which live while it is written.
  llvm::BumpPtrAllocator nameAllocator;
  NameScope names{nameAllocator};
  raw_ostream &os;
  bool hadError = false;
  unsigned tempCount = 0;

  /// The body's operations of each kind the declarations visit, in text
  /// order.
  SmallVector<Operation *> ports, declarations, instances;
  SmallVector<GetPortOp> accesses;
  SmallVector<PortReadOp> reads;
  SmallVector<quon::RegOp> registers;
  SmallVector<Operation *> computedValues;
  /// The value-only operations whose values drive something.
  DenseSet<Operation *> live;
  DenseMap<Value, StringRef> valueNames;
  /// The instances of the unit by inner name, for one-step child paths.
  DenseMap<StringAttr, Operation *> instancesBySymbol;
  DenseMap<Operation *, StringRef> instanceNames;
  /// Per instance, the module of its target and the parent's net of each of
  /// the target's ports.
  DenseMap<Operation *, std::pair<const ModuleInfo *, SmallVector<StringRef>>>
      instancePorts;
  SmallVector<std::pair<StringRef, unsigned>> nets;
  SmallVector<std::pair<StringRef, unsigned>> regs;
};
} // namespace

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

bool ModuleEmitter::named(Operation *user, Value value) {
  if (!nameOf(value).empty())
    return true;
  if (!hadError)
    error(user) << "operand has no hardware form";
  return false;
}

StringRef ModuleEmitter::newNet(Value value, unsigned width) {
  StringRef name = names.claim("_t" + Twine(tempCount++));
  valueNames[value] = name;
  nets.push_back({name, width});
  return name;
}

void ModuleEmitter::collectOperations() {
  // Everything that is not value-only is written, so its operands drive
  // something; so do the operands of every live value, transitively.
  SmallVector<Operation *> worklist;
  auto markOperands = [&](Operation &op) {
    for (Value operand : op.getOperands()) {
      Operation *def = operand.getDefiningOp();
      if (def && def->getBlock() == &block && isValueOnly(*def) &&
          live.insert(def).second)
        worklist.push_back(def);
    }
  };
  for (Operation &op : block) {
    if (isa<InputPortOp, OutputPortOp>(op)) {
      ports.push_back(&op);
    } else if (isa<InstanceOp, ContainerInstanceOp>(op)) {
      declarations.push_back(&op);
      instances.push_back(&op);
    } else if (isa<InputWireOp, OutputWireOp>(op)) {
      declarations.push_back(&op);
    } else if (auto reg = dyn_cast<quon::RegOp>(op)) {
      declarations.push_back(&op);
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
  nets.push_back({name, width});
}

void ModuleEmitter::declareNamedRegister(quon::RegOp reg) {
  StringAttr hint = reg.getNameAttr();
  if (!hint || hint.empty())
    return;
  unsigned width = widthOf(reg, reg.getType());
  StringRef name = names.claim(hint.getValue());
  valueNames[reg.getQ()] = name;
  regs.push_back({name, width});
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
    nets.push_back({net, width});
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
    StringRef name = names.claim("_r" + Twine(tempCount++));
    valueNames[reg.getQ()] = name;
    regs.push_back({name, width});
  }
}

void ModuleEmitter::declareComputedValue(Operation *op) {
  if (unsigned width = bitWidth(op->getResult(0).getType()))
    newNet(op->getResult(0), width);
}

void ModuleEmitter::declareNames() {
  // User names first, in text order, so a derived name never takes one:
  // the ports, then instances, wires and named registers.
  for (Operation *port : ports)
    declarePort(port);
  for (Operation *op : declarations) {
    if (isa<InstanceOp, ContainerInstanceOp>(op))
      declareInstance(op);
    else if (auto reg = dyn_cast<quon::RegOp>(op))
      declareNamedRegister(reg);
    else
      declareWire(op);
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
  // Computed values get their nets in text order; a register's net may be
  // used above it, so registers are named before anything is written, and so
  // are combinational values, which may also be used above their definition.
  for (quon::RegOp reg : registers)
    declareUnnamedRegister(reg);
  for (Operation *op : computedValues)
    if (isWritten(*op))
      declareComputedValue(op);
}

//===----------------------------------------------------------------------===//
// Statements
//===----------------------------------------------------------------------===//

LogicalResult ModuleEmitter::emitOutputWire(OutputWireOp wire) {
  if (!named(wire, wire.getInput()))
    return failure();
  os << "  assign " << nameOf(wire.getPort()) << " = "
     << nameOf(wire.getInput()) << ";\n";
  return success();
}

LogicalResult ModuleEmitter::emitWrite(PortWriteOp write) {
  if (!named(write, write.getPort()) || !named(write, write.getValue()))
    return failure();
  os << "  assign " << nameOf(write.getPort()) << " = "
     << nameOf(write.getValue()) << ";\n";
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
    os << " ();\n";
    return success();
  }
  os << " (\n";
  for (auto [index, port] : llvm::enumerate(child->ports)) {
    os << "    ." << port.first << "(" << portNets[index] << ")";
    os << (index + 1 == child->ports.size() ? "\n" : ",\n");
  }
  os << "  );\n";
  return success();
}

LogicalResult ModuleEmitter::emitRegister(quon::RegOp reg) {
  StringRef name = nameOf(reg.getQ());
  for (Value operand : reg->getOperands())
    if (!named(reg, operand))
      return failure();
  // A register without a width is reported with the declarations.
  if (name.empty())
    return failure();
  os << "  always @(posedge " << nameOf(reg.getClk()) << ")\n";
  if (reg.getRst()) {
    os << "    if (" << nameOf(reg.getRst()) << ")\n      " << name
       << " <= " << nameOf(reg.getInit()) << ";\n    else\n  ";
  }
  os << "    " << name << " <= " << nameOf(reg.getD()) << ";\n";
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

LogicalResult ModuleEmitter::emitConstant(arith::ConstantOp constant,
                                          unsigned width) {
  auto value = dyn_cast<IntegerAttr>(constant.getValue());
  if (!value)
    return unsupported(constant);
  SmallString<32> digits;
  value.getValue().toString(digits, 16, /*Signed=*/false,
                            /*formatAsCLiteral=*/false, /*UpperCase=*/false);
  os << width << "'h" << digits;
  return success();
}

LogicalResult ModuleEmitter::emitBinary(Operation *op, StringRef symbol,
                                        bool isSigned) {
  auto operand = [&](unsigned i) -> raw_ostream & {
    StringRef name = nameOf(op->getOperand(i));
    if (isSigned)
      return os << "$signed(" << name << ')';
    return os << name;
  };
  operand(0) << ' ' << symbol << ' ';
  operand(1);
  return success();
}

LogicalResult ModuleEmitter::emitSignedShiftRight(arith::ShRSIOp shift) {
  // The shift amount stays unsigned; only the shifted value is signed, so
  // the vacated bits take its sign.
  os << "$signed(" << nameOf(shift.getLhs()) << ") >>> "
     << nameOf(shift.getRhs());
  return success();
}

LogicalResult ModuleEmitter::emitComparison(arith::CmpIOp cmp) {
  using Predicate = arith::CmpIPredicate;
  switch (cmp.getPredicate()) {
  case Predicate::eq:
    return emitBinary(cmp, "==");
  case Predicate::ne:
    return emitBinary(cmp, "!=");
  case Predicate::slt:
    return emitBinary(cmp, "<", /*isSigned=*/true);
  case Predicate::sle:
    return emitBinary(cmp, "<=", /*isSigned=*/true);
  case Predicate::sgt:
    return emitBinary(cmp, ">", /*isSigned=*/true);
  case Predicate::sge:
    return emitBinary(cmp, ">=", /*isSigned=*/true);
  case Predicate::ult:
    return emitBinary(cmp, "<");
  case Predicate::ule:
    return emitBinary(cmp, "<=");
  case Predicate::ugt:
    return emitBinary(cmp, ">");
  case Predicate::uge:
    return emitBinary(cmp, ">=");
  }
  return unsupported(cmp);
}

LogicalResult ModuleEmitter::emitSelect(arith::SelectOp select) {
  os << nameOf(select.getCondition()) << " ? " << nameOf(select.getTrueValue())
     << " : " << nameOf(select.getFalseValue());
  return success();
}

LogicalResult ModuleEmitter::emitZeroExtension(arith::ExtUIOp ext,
                                               unsigned width) {
  unsigned operandWidth = bitWidth(ext.getIn().getType());
  os << "{{" << width - operandWidth << "{1'b0}}, " << nameOf(ext.getIn())
     << '}';
  return success();
}

LogicalResult ModuleEmitter::emitSignExtension(arith::ExtSIOp ext,
                                               unsigned width) {
  unsigned operandWidth = bitWidth(ext.getIn().getType());
  StringRef operand = nameOf(ext.getIn());
  os << "{{" << width - operandWidth << '{' << operand;
  // A one-bit net cannot be indexed: its sign is the net itself.
  if (operandWidth != 1)
    os << '[' << operandWidth - 1 << ']';
  os << "}}, " << operand << '}';
  return success();
}

LogicalResult ModuleEmitter::emitTruncation(arith::TruncIOp trunc,
                                            unsigned width) {
  os << nameOf(trunc.getIn());
  if (width == 1)
    os << "[0]";
  else
    os << '[' << width - 1 << ":0]";
  return success();
}

LogicalResult ModuleEmitter::emitArith(Operation &op) {
  unsigned width = widthOf(&op, op.getResult(0).getType());
  for (Value operand : op.getOperands())
    if (!widthOf(&op, operand.getType()) || !named(&op, operand))
      return failure();
  if (!width)
    return failure();
  // The statement is written as it is built: on an error the whole text is
  // dropped, so a statement left half written is never seen.
  os << "  assign " << nameOf(op.getResult(0)) << " = ";
  LogicalResult written =
      llvm::TypeSwitch<Operation *, LogicalResult>(&op)
          .Case([&](arith::ConstantOp constant) {
            return emitConstant(constant, width);
          })
          .Case([&](arith::AddIOp add) { return emitBinary(add, "+"); })
          .Case([&](arith::SubIOp sub) { return emitBinary(sub, "-"); })
          .Case([&](arith::MulIOp mul) { return emitBinary(mul, "*"); })
          .Case([&](arith::DivUIOp div) { return emitBinary(div, "/"); })
          .Case([&](arith::DivSIOp div) {
            return emitBinary(div, "/", /*isSigned=*/true);
          })
          .Case([&](arith::RemUIOp rem) { return emitBinary(rem, "%"); })
          .Case([&](arith::RemSIOp rem) {
            return emitBinary(rem, "%", /*isSigned=*/true);
          })
          .Case([&](arith::AndIOp andOp) { return emitBinary(andOp, "&"); })
          .Case([&](arith::OrIOp orOp) { return emitBinary(orOp, "|"); })
          .Case([&](arith::XOrIOp xorOp) { return emitBinary(xorOp, "^"); })
          .Case([&](arith::ShLIOp shift) { return emitBinary(shift, "<<"); })
          .Case([&](arith::ShRUIOp shift) { return emitBinary(shift, ">>"); })
          .Case(
              [&](arith::ShRSIOp shift) { return emitSignedShiftRight(shift); })
          .Case([&](arith::CmpIOp cmp) { return emitComparison(cmp); })
          .Case([&](arith::SelectOp select) { return emitSelect(select); })
          .Case(
              [&](arith::ExtUIOp ext) { return emitZeroExtension(ext, width); })
          .Case(
              [&](arith::ExtSIOp ext) { return emitSignExtension(ext, width); })
          .Case([&](arith::TruncIOp trunc) {
            return emitTruncation(trunc, width);
          })
          .Default([&](Operation *other) { return unsupported(other); });
  if (failed(written))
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

void ModuleEmitter::emitDeclarations() {
  os << "module " << info.name;
  if (info.ports.empty()) {
    os << ";\n";
  } else {
    os << " (\n";
    for (auto [index, port] : llvm::enumerate(ports)) {
      auto [name, width] = info.ports[index];
      writeRange(os << "  " << (isa<InputPortOp>(port) ? "input " : "output")
                    << " wire ",
                 width)
          << name;
      os << (index + 1 == ports.size() ? "\n" : ",\n");
    }
    os << ");\n";
  }
  for (auto [name, width] : nets)
    writeRange(os << "  wire ", width) << name << ";\n";
  for (auto [name, width] : regs)
    writeRange(os << "  reg ", width) << name << ";\n";
}

LogicalResult ModuleEmitter::emit() {
  collectOperations();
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

LogicalResult vantric::ostrel::verilog::emitModule(Operation *unit,
                                                   ModuleInfo &info,
                                                   TargetLookup lookupTarget,
                                                   llvm::StringSaver &saver,
                                                   raw_ostream &os) {
  return ModuleEmitter(unit, info, lookupTarget, saver, os).emit();
}
