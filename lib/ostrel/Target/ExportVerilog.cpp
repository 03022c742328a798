//===- ExportVerilog.cpp - Designs out as Verilog -------------------------===//
//
// The export in three steps: verify, run the design checks whose errors
// leave no circuit to write, then write one Verilog module per unit a root
// reaches. Each unit is written from its body alone: ports become module
// ports, wires and every computed value become nets with one continuous
// assignment each, instances become module instances whose every port is
// connected to a net of the parent, and registers become `always` blocks.
// One assignment per operation keeps Verilog's width and signedness rules
// out of the way: every operand is a net of its own width, and a signed
// operation casts exactly its own operands.
//
// The text goes to a buffer and reaches the stream only when nothing
// failed, so an error leaves no partial file.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Target/ExportVerilog.h"

#include "ostrel/IR/OstrelOps.h"
#include "ostrel/IR/OstrelQueries.h"
#include "ostrel/InitAllDialects.h"
#include "ostrel/Transforms/Passes.h"

#include "quon/QuonDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/Matchers.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Tools/ParseUtilities.h"
#include "mlir/Tools/mlir-translate/Translation.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringSet.h"
#include "llvm/ADT/TypeSwitch.h"
#include "llvm/Support/CommandLine.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/StringSaver.h"
#include "llvm/Support/raw_ostream.h"

#include <deque>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

//===----------------------------------------------------------------------===//
// Names
//===----------------------------------------------------------------------===//

/// The reserved words of SystemVerilog (IEEE 1800-2017, Annex B), which
/// include those of every Verilog standard before it.
static const char *const kKeywords[] = {
    "accept_on", "alias", "always", "always_comb", "always_ff", "always_latch",
    "and", "assert", "assign", "assume", "automatic", "before", "begin", "bind",
    "bins", "binsof", "bit", "break", "buf", "bufif0", "bufif1", "byte", "case",
    "casex", "casez", "cell", "chandle", "checker", "class", "clocking", "cmos",
    "config", "const", "constraint", "context", "continue", "cover",
    "covergroup", "coverpoint", "cross", "deassign", "default", "defparam",
    "design", "disable", "dist", "do", "edge", "else", "end", "endcase",
    "endchecker", "endclass", "endclocking", "endconfig", "endfunction",
    "endgenerate", "endgroup", "endinterface", "endmodule", "endpackage",
    "endprimitive", "endprogram", "endproperty", "endspecify", "endsequence",
    "endtable", "endtask", "enum", "event", "eventually", "expect", "export",
    "extends", "extern", "final", "first_match", "for", "force", "foreach",
    "forever", "fork", "forkjoin", "function", "generate", "genvar", "global",
    "highz0", "highz1", "if", "iff", "ifnone", "ignore_bins", "illegal_bins",
    "implements", "implies", "import", "incdir", "include", "initial", "inout",
    "input", "inside", "instance", "int", "integer", "interconnect",
    "interface", "intersect", "join", "join_any", "join_none", "large", "let",
    "liblist", "library", "local", "localparam", "logic", "longint",
    "macromodule", "matches", "medium", "modport", "module", "nand", "negedge",
    "nettype", "new", "nexttime", "nmos", "nor", "noshowcancelled", "not",
    "notif0", "notif1", "null", "or", "output", "package", "packed",
    "parameter", "pmos", "posedge", "primitive", "priority", "program",
    "property", "protected", "pull0", "pull1", "pulldown", "pullup",
    "pulsestyle_ondetect", "pulsestyle_onevent", "pure", "rand", "randc",
    "randcase", "randsequence", "rcmos", "real", "realtime", "ref", "reg",
    "reject_on", "release", "repeat", "restrict", "return", "rnmos", "rpmos",
    "rtran", "rtranif0", "rtranif1", "s_always", "s_eventually", "s_nexttime",
    "s_until", "s_until_with", "scalared", "sequence", "shortint", "shortreal",
    "showcancelled", "signed", "small", "soft", "solve", "specify",
    "specparam", "static", "string", "strong", "strong0", "strong1", "struct",
    "super", "supply0", "supply1", "sync_accept_on", "sync_reject_on", "table",
    "tagged", "task", "this", "throughout", "time", "timeprecision",
    "timeunit", "tran", "tranif0", "tranif1", "tri", "tri0", "tri1", "triand",
    "trior", "trireg", "type", "typedef", "union", "unique", "unique0",
    "unsigned", "until", "until_with", "untyped", "use", "uwire", "var",
    "vectored", "virtual", "void", "wait", "wait_order", "wand", "weak",
    "weak0", "weak1", "while", "wildcard", "wire", "with", "within", "wor",
    "xnor", "xor"};

static bool isKeyword(StringRef name) {
  static const llvm::StringSet<> keywords = [] {
    llvm::StringSet<> set;
    for (const char *word : kKeywords)
      set.insert(word);
    return set;
  }();
  return keywords.contains(name);
}

namespace {
/// The names of one Verilog scope (the modules of the file, or the ports,
/// nets and instances of one module). A name is made legal by one rule:
/// every character other than a letter, digit or `_` becomes `_`; a name
/// that is empty or starts with a digit gets a leading `_`; and a name that
/// is a keyword or is already taken gets the first suffix `_1`, `_2`, ...
/// that makes it neither. Names are claimed in the order they are written.
class NameScope {
public:
  explicit NameScope(llvm::StringSaver &saver) : saver(saver) {}

  StringRef claim(StringRef wanted) {
    SmallString<32> base;
    if (wanted.empty() || llvm::isDigit(wanted.front()))
      base.push_back('_');
    for (char c : wanted)
      base.push_back(llvm::isAlnum(c) || c == '_' ? c : '_');
    if (!isKeyword(base) && used.insert(base).second)
      return saver.save(base.str());
    SmallString<40> candidate;
    for (unsigned &suffix = nextSuffix[base];;) {
      candidate = base;
      candidate += "_";
      candidate += std::to_string(++suffix);
      if (!isKeyword(candidate) && used.insert(candidate).second)
        return saver.save(candidate.str());
    }
  }

private:
  llvm::StringSaver &saver;
  llvm::StringSet<> used;
  llvm::StringMap<unsigned> nextSuffix;
};

/// A unit as written: its module name and its ports' names and types, in
/// declaration order, which its parents connect.
struct ModuleInfo {
  StringRef name;
  SmallVector<std::pair<StringRef, unsigned>> ports; // name, width
  SmallVector<StringAttr> portSymbols;
};
} // namespace

/// The display name of a unit, port or wire when it has one, else its inner
/// symbol.
static StringRef preferredName(Operation *op) {
  if (auto name = op->getAttrOfType<StringAttr>("name"))
    if (!name.getValue().empty())
      return name.getValue();
  if (StringAttr sym = brell::InnerSymbolTable::getInnerSymbol(op))
    return sym.getValue();
  return {};
}

//===----------------------------------------------------------------------===//
// Types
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

/// The predicate that compares the operands the other way round.
static arith::CmpIPredicate getMirroredPredicate(arith::CmpIPredicate p) {
  using Predicate = arith::CmpIPredicate;
  switch (p) {
  case Predicate::slt:
    return Predicate::sgt;
  case Predicate::sle:
    return Predicate::sge;
  case Predicate::sgt:
    return Predicate::slt;
  case Predicate::sge:
    return Predicate::sle;
  case Predicate::ult:
    return Predicate::ugt;
  case Predicate::ule:
    return Predicate::uge;
  case Predicate::ugt:
    return Predicate::ult;
  case Predicate::uge:
    return Predicate::ule;
  case Predicate::eq:
  case Predicate::ne:
    return p;
  }
  return p;
}

/// The value of `value` when it is a constant or an `arith` computation of
/// constants (looked through to a small depth), evaluated by the operations'
/// own folders on a detached copy, so the IR is never touched.
static std::optional<APInt> getKnownConstant(Value value, unsigned depth = 8) {
  APInt constant;
  if (matchPattern(value, m_ConstantInt(&constant)))
    return constant;
  Operation *op = value.getDefiningOp();
  if (!depth || !op || !isa<arith::ArithDialect>(op->getDialect()) ||
      op->getNumResults() != 1 || op->getNumRegions())
    return std::nullopt;
  SmallVector<Attribute> operands;
  for (Value operand : op->getOperands()) {
    std::optional<APInt> known = getKnownConstant(operand, depth - 1);
    if (!known)
      return std::nullopt;
    operands.push_back(IntegerAttr::get(operand.getType(), *known));
  }
  Operation *copy = op->clone();
  SmallVector<OpFoldResult> results;
  std::optional<APInt> folded;
  if (succeeded(copy->fold(operands, results)) && results.size() == 1)
    if (auto attr = dyn_cast_if_present<IntegerAttr>(
            dyn_cast_if_present<Attribute>(results[0])))
      folded = attr.getValue();
  copy->destroy();
  return folded;
}

/// The result of `cmp` when one operand is a known constant at an end of its
/// range that decides it whatever the other is (`x <u 0`, `x >=u 0`,
/// `x >u max`, `x <=u max`, their signed forms and mirror images). Written
/// as a comparison, Verilog's linters report it as constant.
static std::optional<bool> getDecidedComparison(arith::CmpIOp cmp) {
  using Predicate = arith::CmpIPredicate;
  APInt value;
  Predicate predicate = cmp.getPredicate();
  // With the constant on the left, the comparison is read mirrored:
  // `c < x` is `x > c`.
  if (std::optional<APInt> lhs = getKnownConstant(cmp.getLhs())) {
    value = *lhs;
    predicate = getMirroredPredicate(predicate);
  } else if (std::optional<APInt> rhs = getKnownConstant(cmp.getRhs())) {
    value = *rhs;
  } else {
    return std::nullopt;
  }
  switch (predicate) {
  case Predicate::ult:
    return value.isMinValue() ? std::optional(false) : std::nullopt;
  case Predicate::uge:
    return value.isMinValue() ? std::optional(true) : std::nullopt;
  case Predicate::ugt:
    return value.isMaxValue() ? std::optional(false) : std::nullopt;
  case Predicate::ule:
    return value.isMaxValue() ? std::optional(true) : std::nullopt;
  case Predicate::slt:
    return value.isMinSignedValue() ? std::optional(false) : std::nullopt;
  case Predicate::sge:
    return value.isMinSignedValue() ? std::optional(true) : std::nullopt;
  case Predicate::sgt:
    return value.isMaxSignedValue() ? std::optional(false) : std::nullopt;
  case Predicate::sle:
    return value.isMaxSignedValue() ? std::optional(true) : std::nullopt;
  case Predicate::eq:
  case Predicate::ne:
    return std::nullopt;
  }
  return std::nullopt;
}

/// Writes the declaration range of a vector of `width` bits, with its blank.
static raw_ostream &writeRange(raw_ostream &os, unsigned width) {
  if (width != 1)
    os << '[' << width - 1 << ":0] ";
  return os;
}

//===----------------------------------------------------------------------===//
// Modules
//===----------------------------------------------------------------------===//

namespace {
class ModuleWriter {
public:
  ModuleWriter(Operation *unit, ModuleInfo &info,
               const DenseMap<Operation *, ModuleInfo *> &writtenUnits,
               const DenseMap<std::pair<StringAttr, StringAttr>, Operation *>
                   &units,
               llvm::StringSaver &saver, raw_ostream &os)
      : unit(unit), info(info), writtenUnits(writtenUnits), units(units),
        names(saver), os(os) {}

  /// Writes the module; returns false after reporting what has no form.
  bool write();

private:
  InFlightDiagnostic error(Operation *op) {
    failed = true;
    return mlir::emitError(op->getLoc());
  }
  /// The width of a value's type, reporting the type at `op` when it has no
  /// bit vector.
  unsigned widthOf(Operation *op, Type type);

  void nameDeclarations();
  void nameValues();
  void writeOperation(Operation &op);
  void writeArith(Operation &op);
  /// The net of an instance port reached by `access`, or empty after an
  /// error.
  StringRef instancePortNet(GetPortOp access);
  StringRef nameOf(Value value) { return valueNames.lookup(value); }
  /// Whether `value`, used by `user`, has a net; reports it at `user` when
  /// not (a unit's block argument, or a value of something left out).
  bool named(Operation *user, Value value) {
    if (!nameOf(value).empty())
      return true;
    if (!failed)
      error(user) << "operand has no hardware form";
    return false;
  }
  StringRef newNet(Value value, unsigned width) {
    StringRef name = names.claim("_t" + std::to_string(tempCount++));
    valueNames[value] = name;
    nets.push_back({name, width});
    return name;
  }

  Operation *unit;
  ModuleInfo &info;
  const DenseMap<Operation *, ModuleInfo *> &writtenUnits;
  const DenseMap<std::pair<StringAttr, StringAttr>, Operation *> &units;
  NameScope names;
  raw_ostream &os;
  bool failed = false;
  unsigned tempCount = 0;

  DenseMap<Value, StringRef> valueNames;
  /// The instances of the unit by inner name, with their written targets.
  DenseMap<StringAttr, Operation *> instancesBySymbol;
  DenseMap<Operation *, StringRef> instanceNames;
  /// Per instance, the parent's net of each of the target's ports.
  DenseMap<Operation *, SmallVector<StringRef>> instancePortNets;
  SmallVector<std::pair<StringRef, unsigned>> nets;
  SmallVector<std::pair<StringRef, unsigned>> regs;
  /// The module's statements, written once its declarations are.
  SmallString<0> bodyText;
  llvm::raw_svector_ostream body{bodyText};
};
} // namespace

unsigned ModuleWriter::widthOf(Operation *op, Type type) {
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

/// The unit an instance places, or null.
static Operation *
targetOf(Operation *instance,
         const DenseMap<std::pair<StringAttr, StringAttr>, Operation *> &units) {
  brell::InnerRefAttr ref;
  if (auto classInstance = dyn_cast<InstanceOp>(instance))
    ref = classInstance.getTargetNameAttr();
  else if (auto containerInstance = dyn_cast<ContainerInstanceOp>(instance))
    ref = containerInstance.getTargetNameAttr();
  if (!ref)
    return nullptr;
  return units.lookup({ref.getModuleRef(), ref.getName()});
}

void ModuleWriter::nameDeclarations() {
  // User names first, in text order, so a derived name never takes one.
  Block &block = unit->getRegion(0).front();
  for (Operation &op : block) {
    if (isa<InputPortOp, OutputPortOp>(op)) {
      Type type = carriedType(&op);
      unsigned width = widthOf(&op, type);
      StringRef name = names.claim(preferredName(&op));
      valueNames[op.getResult(0)] = name;
      info.ports.push_back({name, width});
      info.portSymbols.push_back(brell::InnerSymbolTable::getInnerSymbol(&op));
    }
  }
  for (Operation &op : block) {
    if (isa<InstanceOp, ContainerInstanceOp>(op)) {
      instanceNames[&op] = names.claim(preferredName(&op));
      instancesBySymbol[brell::InnerSymbolTable::getInnerSymbol(&op)] = &op;
    } else if (isa<InputWireOp, OutputWireOp>(op)) {
      Type type = carriedType(&op);
      unsigned width = widthOf(&op, type);
      StringRef name = names.claim(preferredName(&op));
      for (Value result : op.getResults())
        valueNames[result] = name;
      nets.push_back({name, width});
    } else if (auto reg = dyn_cast<quon::RegOp>(op)) {
      if (StringAttr hint = reg.getNameAttr(); hint && !hint.empty()) {
        unsigned width = widthOf(&op, reg.getType());
        StringRef name = names.claim(hint.getValue());
        valueNames[reg.getQ()] = name;
        regs.push_back({name, width});
      }
    }
  }
  // Then the nets of the instances' ports, `<instance>_<port>`.
  for (Operation &op : block) {
    auto it = instanceNames.find(&op);
    if (it == instanceNames.end())
      continue;
    Operation *target = targetOf(&op, units);
    ModuleInfo *child = target ? writtenUnits.lookup(target) : nullptr;
    if (!child) {
      error(&op) << "instance target has not been written";
      continue;
    }
    auto &portNets = instancePortNets[&op];
    for (auto [portName, width] : child->ports) {
      StringRef net = names.claim((it->second + "_" + portName).str());
      portNets.push_back(net);
      nets.push_back({net, width});
    }
  }
}

StringRef ModuleWriter::instancePortNet(GetPortOp access) {
  Value scope = access.getScope();
  Operation *instance = scope.getDefiningOp();
  if (auto path = dyn_cast_or_null<PathOp>(instance)) {
    // A one-step child path names an instance of this unit, as
    // --canonicalize folds it.
    ArrayAttr steps = path.getPath();
    auto step = steps.size() == 1 ? dyn_cast<PathStepAttr>(steps[0])
                                  : PathStepAttr();
    instance = nullptr;
    if (step && step.getDirection() == PathDirection::Child && step.getChild())
      instance = instancesBySymbol.lookup(step.getChild().getAttr());
    if (!instance) {
      // Accesses through paths of several steps, or with parent steps, reach
      // ports of units placed elsewhere; path routing turns each into ports
      // of the units along the way. Until it runs before the export, such an
      // access is reported here.
      error(access) << "port access through a path of " << steps.size()
                    << (steps.size() == 1 ? " step" : " steps")
                    << " cannot be exported: only ports of the unit's own "
                       "instances are connected";
      return {};
    }
  }
  auto portNets = instance ? instancePortNets.find(instance)
                           : instancePortNets.end();
  if (portNets == instancePortNets.end() ||
      instance->getParentOp() != unit) {
    error(access) << "port access through a scope reference that is no "
                     "instance of this unit has no hardware form";
    return {};
  }
  ModuleInfo *child = writtenUnits.lookup(targetOf(instance, units));
  StringRef symbol = access.getPortSymbol();
  for (auto [index, portSymbol] : llvm::enumerate(child->portSymbols))
    if (portSymbol && portSymbol.getValue() == symbol)
      return portNets->second[index];
  error(access) << "port @" << symbol << " is not a port of the instance";
  return {};
}

void ModuleWriter::nameValues() {
  // Values whose net is another's: accesses and reads name the net they
  // reach. Accesses come first, since a read may precede its access in a
  // graph region.
  Block &block = unit->getRegion(0).front();
  for (Operation &op : block)
    if (auto access = dyn_cast<GetPortOp>(op))
      if (StringRef net = instancePortNet(access); !net.empty())
        valueNames[access.getResult()] = net;
  for (Operation &op : block)
    if (auto read = dyn_cast<PortReadOp>(op))
      if (StringRef net = nameOf(read.getPort()); !net.empty()) {
        widthOf(&op, read.getType());
        valueNames[read.getResult()] = net;
      }
}

void ModuleWriter::writeArith(Operation &op) {
  Type type = op.getResult(0).getType();
  unsigned width = widthOf(&op, type);
  for (Value operand : op.getOperands())
    if (!widthOf(&op, operand.getType()) || !named(&op, operand))
      return;
  if (!width)
    return;
  // The statement is written as it is built: on an error the whole text is
  // dropped, so a statement left half written is never seen.
  raw_ostream &os = body;
  auto operand = [&](unsigned i) -> raw_ostream & {
    return os << nameOf(op.getOperand(i));
  };
  auto signedOperand = [&](unsigned i) -> raw_ostream & {
    return os << "$signed(" << nameOf(op.getOperand(i)) << ')';
  };
  auto binary = [&](StringRef symbol, bool isSigned = false) {
    auto write = [&](unsigned i) -> raw_ostream & {
      return isSigned ? signedOperand(i) : operand(i);
    };
    write(0) << ' ' << symbol << ' ';
    write(1);
    return true;
  };
  unsigned operandWidth =
      op.getNumOperands() ? bitWidth(op.getOperand(0).getType()) : 0;
  os << "  assign " << nameOf(op.getResult(0)) << " = ";
  bool written =
      llvm::TypeSwitch<Operation *, bool>(&op)
          .Case([&](arith::ConstantOp constant) {
            auto value = dyn_cast<IntegerAttr>(constant.getValue());
            if (!value)
              return false;
            SmallString<32> digits;
            value.getValue().toString(digits, 16, /*Signed=*/false,
                                      /*formatAsCLiteral=*/false,
                                      /*UpperCase=*/false);
            os << width << "'h" << digits;
            return true;
          })
          .Case([&](arith::AddIOp) { return binary("+"); })
          .Case([&](arith::SubIOp) { return binary("-"); })
          .Case([&](arith::MulIOp) { return binary("*"); })
          .Case([&](arith::DivUIOp) { return binary("/"); })
          .Case([&](arith::DivSIOp) { return binary("/", true); })
          .Case([&](arith::RemUIOp) { return binary("%"); })
          .Case([&](arith::RemSIOp) { return binary("%", true); })
          .Case([&](arith::AndIOp) { return binary("&"); })
          .Case([&](arith::OrIOp) { return binary("|"); })
          .Case([&](arith::XOrIOp) { return binary("^"); })
          .Case([&](arith::ShLIOp) { return binary("<<"); })
          .Case([&](arith::ShRUIOp) { return binary(">>"); })
          // The shift amount stays unsigned; only the shifted value is
          // signed, so the vacated bits take its sign.
          .Case([&](arith::ShRSIOp) {
            signedOperand(0) << " >>> ";
            operand(1);
            return true;
          })
          .Case([&](arith::CmpIOp cmp) {
            if (std::optional<bool> decided = getDecidedComparison(cmp)) {
              os << "1'h" << (*decided ? '1' : '0');
              return true;
            }
            switch (cmp.getPredicate()) {
            case arith::CmpIPredicate::eq:
              return binary("==");
            case arith::CmpIPredicate::ne:
              return binary("!=");
            case arith::CmpIPredicate::slt:
              return binary("<", true);
            case arith::CmpIPredicate::sle:
              return binary("<=", true);
            case arith::CmpIPredicate::sgt:
              return binary(">", true);
            case arith::CmpIPredicate::sge:
              return binary(">=", true);
            case arith::CmpIPredicate::ult:
              return binary("<");
            case arith::CmpIPredicate::ule:
              return binary("<=");
            case arith::CmpIPredicate::ugt:
              return binary(">");
            case arith::CmpIPredicate::uge:
              return binary(">=");
            }
            return false;
          })
          .Case([&](arith::SelectOp) {
            operand(0) << " ? ";
            operand(1) << " : ";
            operand(2);
            return true;
          })
          .Case([&](arith::ExtUIOp) {
            os << "{{" << width - operandWidth << "{1'b0}}, ";
            operand(0) << '}';
            return true;
          })
          .Case([&](arith::ExtSIOp) {
            os << "{{" << width - operandWidth << '{';
            // A one-bit net cannot be indexed: its sign is the net itself.
            operand(0);
            if (operandWidth != 1)
              os << '[' << operandWidth - 1 << ']';
            os << "}}, ";
            operand(0) << '}';
            return true;
          })
          .Case([&](arith::TruncIOp) {
            operand(0);
            if (width == 1)
              os << "[0]";
            else
              os << '[' << width - 1 << ":0]";
            return true;
          })
          .Default([](Operation *) { return false; });
  if (!written) {
    error(&op) << "operation '" << op.getName() << "' has no hardware form";
    return;
  }
  os << ";\n";
}

void ModuleWriter::writeOperation(Operation &op) {
  llvm::TypeSwitch<Operation *>(&op)
      // Declared, named or connected elsewhere; a nested container is a
      // unit of its own.
      .Case<InputPortOp, OutputPortOp, InputWireOp, GetPortOp, PortReadOp,
            PathOp, ContainerOp>([](Operation *) {})
      .Case([&](OutputWireOp wire) {
        if (!named(wire, wire.getInput()))
          return;
        body << "  assign " << nameOf(wire.getPort()) << " = "
             << nameOf(wire.getInput()) << ";\n";
      })
      .Case([&](PortWriteOp write) {
        // The placement drives a unit's input; a second driver inside would
        // contend with it (ostrel-check warns of it, the export cannot
        // write it).
        if (auto input = write.getPort().getDefiningOp<InputPortOp>()) {
          error(write) << "input port @"
                       << brell::InnerSymbolTable::getInnerSymbol(input)
                              .getValue()
                       << " is driven from inside its own scope, which has "
                          "no hardware form";
          return;
        }
        if (named(write, write.getPort()) && named(write, write.getValue()))
          body << "  assign " << nameOf(write.getPort()) << " = "
               << nameOf(write.getValue()) << ";\n";
      })
      .Case<InstanceOp, ContainerInstanceOp>([&](Operation *instance) {
        auto portNets = instancePortNets.find(instance);
        if (portNets == instancePortNets.end())
          return;
        ModuleInfo *child = writtenUnits.lookup(targetOf(instance, units));
        body << "  " << child->name << " " << instanceNames.lookup(instance);
        if (child->ports.empty()) {
          body << " ();\n";
          return;
        }
        body << " (\n";
        for (auto [index, port] : llvm::enumerate(child->ports)) {
          body << "    ." << port.first << "(" << portNets->second[index]
               << ")";
          body << (index + 1 == child->ports.size() ? "\n" : ",\n");
        }
        body << "  );\n";
      })
      .Case([&](quon::RegOp reg) {
        StringRef name = nameOf(reg.getQ());
        for (Value operand : reg->getOperands())
          if (!named(reg, operand))
            return;
        if (name.empty())
          return;
        body << "  always @(posedge " << nameOf(reg.getClk()) << ")\n";
        if (reg.getRst()) {
          body << "    if (" << nameOf(reg.getRst()) << ")\n      " << name
               << " <= " << nameOf(reg.getInit()) << ";\n    else\n  ";
        }
        body << "    " << name << " <= " << nameOf(reg.getD()) << ";\n";
      })
      .Case([&](VarOp var) {
        mlir::emitWarning(var.getLoc())
            << "variable @" << preferredName(var)
            << " has no hardware form and is left out";
      })
      .Case([&](GetVarOp access) {
        mlir::emitWarning(access.getLoc())
            << "access to variable @" << access.getVarName()
            << " has no hardware form and is left out";
      })
      .Default([&](Operation *other) {
        if (isa_and_nonnull<arith::ArithDialect>(other->getDialect()) &&
            other->getNumResults() == 1) {
          writeArith(*other);
          return;
        }
        error(other) << "operation '" << other->getName()
                     << "' has no hardware form";
      });
}

bool ModuleWriter::write() {
  nameDeclarations();
  Block &block = unit->getRegion(0).front();
  nameValues();
  // Computed values get their nets in text order; a register's net may be
  // used above it, so registers are named before anything is written.
  for (Operation &op : block)
    if (auto reg = dyn_cast<quon::RegOp>(op); reg && nameOf(reg.getQ()).empty())
      if (unsigned width = widthOf(&op, reg.getType())) {
        StringRef name = names.claim("_r" + std::to_string(tempCount++));
        valueNames[reg.getQ()] = name;
        regs.push_back({name, width});
      }
  // Combinational values may also be used above their definition: name them
  // all before writing an assignment that reads one.
  for (Operation &op : block)
    if (isa_and_nonnull<arith::ArithDialect>(op.getDialect()) &&
        op.getNumResults() == 1)
      if (unsigned width = bitWidth(op.getResult(0).getType()))
        newNet(op.getResult(0), width);
  for (Operation &op : block)
    writeOperation(op);
  if (failed)
    return false;

  os << "module " << info.name;
  if (info.ports.empty()) {
    os << ";\n";
  } else {
    os << " (\n";
    Block::iterator it = block.begin();
    unsigned index = 0;
    for (; it != block.end(); ++it) {
      if (!isa<InputPortOp, OutputPortOp>(*it))
        continue;
      auto [name, width] = info.ports[index];
      writeRange(os << "  " << (isa<InputPortOp>(*it) ? "input " : "output")
                    << " wire ",
                 width)
          << name;
      os << (++index == info.ports.size() ? "\n" : ",\n");
    }
    os << ");\n";
  }
  for (auto [name, width] : nets)
    writeRange(os << "  wire ", width) << name << ";\n";
  for (auto [name, width] : regs)
    writeRange(os << "  reg ", width) << name << ";\n";
  os << bodyText << "endmodule\n";
  return true;
}

//===----------------------------------------------------------------------===//
// The file
//===----------------------------------------------------------------------===//

/// The units a root reaches, children before parents, each once; fails when
/// a reached unit instantiates itself, directly or not.
static FailureOr<SmallVector<Operation *>> orderUnits(
    ArrayRef<Operation *> roots,
    const DenseMap<std::pair<StringAttr, StringAttr>, Operation *> &units) {
  SmallVector<Operation *> order;
  DenseSet<Operation *> seen;
  DenseSet<Operation *> onStack;
  // An explicit stack: a hierarchy thousands of levels deep is no deeper on
  // the machine stack than a flat one.
  SmallVector<std::pair<Operation *, Block::iterator>> stack;
  for (Operation *root : roots) {
    if (!seen.insert(root).second)
      continue;
    stack.push_back({root, root->getRegion(0).front().begin()});
    onStack.insert(root);
    while (!stack.empty()) {
      auto &[unit, it] = stack.back();
      Block &block = unit->getRegion(0).front();
      Operation *next = nullptr;
      for (; it != block.end() && !next; ++it) {
        if (!isa<InstanceOp, ContainerInstanceOp>(*it))
          continue;
        Operation *target = targetOf(&*it, units);
        if (target && onStack.contains(target))
          return failure();
        if (target && seen.insert(target).second)
          next = target;
      }
      if (next) {
        stack.push_back({next, next->getRegion(0).front().begin()});
        onStack.insert(next);
        continue;
      }
      order.push_back(unit);
      onStack.erase(unit);
      stack.pop_back();
    }
  }
  return order;
}

/// Whether some port access goes through a path that routing turns into
/// ports: one of two or more steps, or with a parent step.
static bool needsRouting(ModuleOp module) {
  WalkResult found = module.walk([](PathOp path) {
    ArrayAttr steps = path.getPath();
    auto step =
        steps.size() == 1 ? dyn_cast<PathStepAttr>(steps[0]) : PathStepAttr();
    if (step && step.getDirection() == PathDirection::Child)
      return WalkResult::advance();
    return WalkResult::interrupt();
  });
  return found.wasInterrupted();
}

/// Runs the named checks of ostrel-check on `module`.
static LogicalResult runChecks(ModuleOp module, ArrayRef<StringRef> names) {
  CheckDesignOptions options;
  for (StringRef name : names)
    options.checks.push_back(name.str());
  PassManager checks(module.getContext(), ModuleOp::getOperationName(),
                     OpPassManager::Nesting::Explicit);
  checks.enableVerifier(false);
  checks.addPass(createCheckDesign(std::move(options)));
  return checks.run(module);
}

LogicalResult
vantric::ostrel::exportVerilog(ModuleOp module, raw_ostream &os,
                               const ExportVerilogOptions &options) {
  if (!options.moduleIsVerified && failed(mlir::verify(module)))
    return failure();

  // The checks whose errors leave no circuit to write, with the messages
  // ostrel-check gives them; the other checks only warn, or find what the
  // export reports itself, and are left to ostrel-check. Routing needs paths
  // that follow an acyclic hierarchy, so those checks join when it runs.
  bool routes = needsRouting(module);
  SmallVector<StringRef, 5> checkNames = {"multiple-drivers",
                                          "outputs-driven-from-outside",
                                          "combinational-cycles"};
  if (routes)
    checkNames.append({"instantiation-cycles", "path-steps"});
  if (failed(runChecks(module, checkNames)))
    return failure();

  // Path routing runs on a copy, so that every port access left is one
  // through an instance of the accessing unit and the caller's IR stays as
  // it was; without such paths there is nothing to route or copy.
  OwningOpRef<ModuleOp> routed;
  if (routes) {
    routed = module.clone();
    PassManager routing(module.getContext(), ModuleOp::getOperationName(),
                        OpPassManager::Nesting::Explicit);
    routing.addPass(createRoutePaths());
    if (failed(routing.run(*routed)))
      return failure();
  }
  ModuleOp original = module;
  if (routed)
    module = *routed;

  // Every unit by design and inner name, and the roots in text order.
  DenseMap<std::pair<StringAttr, StringAttr>, Operation *> units;
  SmallVector<Operation *> roots;
  for (auto design : module.getOps<DesignOp>()) {
    StringAttr designName = design.getSymNameAttr();
    SmallVector<Operation *> designUnits;
    DenseSet<Operation *> instantiated;
    design.walk([&](Operation *op) {
      if (isa<ClassOp, ContainerOp>(op)) {
        units[{designName, brell::InnerSymbolTable::getInnerSymbol(op)}] = op;
        designUnits.push_back(op);
      }
    });
    bool hasTopLevel = false;
    for (Operation *unit : designUnits)
      if (auto container = dyn_cast<ContainerOp>(unit);
          container && container.getIsTopLevel()) {
        roots.push_back(unit);
        hasTopLevel = true;
      }
    if (hasTopLevel)
      continue;
    for (Operation *unit : designUnits)
      for (Operation &op : unit->getRegion(0).front())
        if (isa<InstanceOp, ContainerInstanceOp>(op))
          if (Operation *target = targetOf(&op, units))
            instantiated.insert(target);
    // Targets in designs later in the file are found once those are
    // indexed; a design's roots are judged among its own instances.
    for (Operation *unit : designUnits)
      if (!instantiated.contains(unit))
        roots.push_back(unit);
  }

  llvm::BumpPtrAllocator allocator;
  llvm::StringSaver saver(allocator);
  NameScope moduleNames(saver);
  std::deque<ModuleInfo> infos;
  DenseMap<Operation *, ModuleInfo *> written;
  std::string text;
  llvm::raw_string_ostream textStream(text);
  bool ok = true;
  FailureOr<SmallVector<Operation *>> order = orderUnits(roots, units);
  if (failed(order)) {
    // Reported by the check that finds it, with its message.
    if (succeeded(runChecks(original, {"instantiation-cycles"})))
      return emitError(original.getLoc(), "instantiation cycle");
    return failure();
  }
  for (Operation *unit : *order) {
    ModuleInfo &info = infos.emplace_back();
    info.name = moduleNames.claim(preferredName(unit));
    if (ok && !text.empty())
      textStream << "\n";
    ModuleWriter writer(unit, info, written, units, saver, textStream);
    ok &= writer.write();
    written[unit] = &info;
  }
  if (!ok)
    return failure();
  os << text;
  return success();
}

/// Whether the translation main was asked for an implicit top-level module,
/// as `--no-implicit-module` leaves out.
static bool insertImplicitModule() {
  auto &options = llvm::cl::getRegisteredOptions();
  auto it = options.find("no-implicit-module");
  return it == options.end() ||
         !static_cast<llvm::cl::opt<bool> *>(it->second)->getValue();
}

void vantric::ostrel::registerOstrelTranslations() {
  // Parses with verification on, like every translation out of MLIR, and
  // tells the export so, which then does not verify a second time.
  static TranslateRegistration exportRegistration(
      "export-verilog", "Write the hardware of ostrel designs as Verilog",
      [](const std::shared_ptr<llvm::SourceMgr> &sourceMgr, raw_ostream &os,
         MLIRContext *context) -> LogicalResult {
        DialectRegistry registry;
        registerOstrelDialects(registry);
        context->appendDialectRegistry(registry);
        OwningOpRef<Operation *> op = parseSourceFileForTool(
            sourceMgr, ParserConfig(context, /*verifyAfterParse=*/true),
            insertImplicitModule());
        if (!op)
          return failure();
        auto module = dyn_cast<ModuleOp>(*op);
        if (!module)
          return (*op)->emitError("expects a builtin.module to export");
        return exportVerilog(module, os, {/*moduleIsVerified=*/true});
      });
}
