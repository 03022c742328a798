//===- ResultNames.cpp - The names the printer gives results --------------===//
//
// A reference, or a value read through one, is named after what it refers
// to, so that printed IR reads like a path through the design:
// `%a.in.ref = ostrel.get_port %a, @in ...`. Method arguments keep the names
// stored with the method.
//
//===----------------------------------------------------------------------===//

#include "ostrel/IR/OstrelOps.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

//===----------------------------------------------------------------------===//
// Derived names
//===----------------------------------------------------------------------===//

/// The buffer derived names are built in. The printer copies each name it is
/// given, so one buffer per thread serves every hook: no name is built on the
/// heap, however long it is.
static SmallString<128> &getNameBuffer() {
  thread_local SmallString<128> buffer;
  buffer.clear();
  return buffer;
}

/// Appends the path-step part of a path's name: child names and "parent",
/// joined by dots.
static void appendPathName(SmallVectorImpl<char> &name, PathOp path) {
  ArrayAttr steps = path.getPathAttr();
  if (!steps)
    return;
  bool first = true;
  for (Attribute attr : steps) {
    if (!first)
      name.push_back('.');
    first = false;
    auto step = dyn_cast<PathStepAttr>(attr);
    if (!step)
      continue;
    if (step.getDirection() == PathDirection::Child && step.getChild())
      llvm::append_range(name, step.getChild().getRootReference().getValue());
    else if (step.getDirection() == PathDirection::Parent)
      llvm::append_range(name, StringRef("parent"));
  }
}

/// Appends the derived name of `value` to `name`. `visiting` holds the port
/// accesses and reads on the way here: IR that has not been verified may
/// feed them into each other, and naming stops at such a cycle. Valid IR
/// nests only a few of them, so a short list serves better than a set.
static void appendValueName(SmallVectorImpl<char> &name, Value value,
                            SmallVectorImpl<Operation *> &visiting) {
  auto append = [&](StringRef text) { llvm::append_range(name, text); };
  Operation *op = value.getDefiningOp();
  if (!op) {
    // A block argument has no declaration to be named after.
    llvm::raw_svector_ostream(name)
        << "arg" << cast<BlockArgument>(value).getArgNumber();
    return;
  }
  // Follows the operand of a port access or read unless this is a cycle.
  auto appendOperandName = [&](Value operand) {
    if (llvm::is_contained(visiting, op))
      return;
    visiting.push_back(op);
    appendValueName(name, operand, visiting);
  };
  // Concrete operations first: a cast to an interface costs a lookup.
  llvm::TypeSwitch<Operation *>(op)
      .Case<InstanceOp, ContainerInstanceOp>(
          [&](auto inst) { append(inst.getInstanceName()); })
      .Case<InputPortOp, OutputPortOp, InputWireOp, OutputWireOp>(
          [&](auto port) { append(port.getNameHint()); })
      .Case([&](PathOp path) { appendPathName(name, path); })
      .Case([&](GetPortOp getPort) {
        appendOperandName(getPort.getScope());
        name.push_back('.');
        if (FlatSymbolRefAttr symbol = getPort.getPortSymbolAttr())
          append(symbol.getValue());
        append(".ref");
      })
      .Case([&](PortReadOp read) {
        appendOperandName(read.getPort());
        append(".val");
      })
      .Case([&](PortOpInterface port) { append(port.getNameHint()); })
      // Any other operation (one of another dialect, say) names nothing; the
      // caller's part of the name follows. Valid IR must print without a
      // diagnostic, so nothing is reported.
      .Default([](Operation *) {});
}

/// The derived name of `value`, in the shared buffer: what the reference
/// points to, so that printed IR reads like a path through the design.
static SmallString<128> &genValueName(Value value) {
  SmallString<128> &name = getNameBuffer();
  SmallVector<Operation *, 4> visiting;
  appendValueName(name, value, visiting);
  return name;
}

/// Suggests the derived name of `value` to the printer. The text goes to the
/// callback directly: interning it as an attribute would keep every name of
/// a printed design alive in the context.
static void setDerivedName(OpAsmSetValueNameFn setNameFn, Value value) {
  setNameFn(value, genValueName(value));
}

//===----------------------------------------------------------------------===//
// Result naming hooks
//===----------------------------------------------------------------------===//

// The result of these operations is a reference, or a value read through
// one: it is named after what it refers to.

void InstanceOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setDerivedName(setNameFn, getResult());
}

void ContainerInstanceOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setDerivedName(setNameFn, getResult());
}

void PathOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setDerivedName(setNameFn, getResult());
}

void GetPortOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setDerivedName(setNameFn, getResult());
}

void PortReadOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setDerivedName(setNameFn, getResult());
}

void InputPortOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setDerivedName(setNameFn, getPort());
}

void OutputPortOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setDerivedName(setNameFn, getPort());
}

void OutputWireOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setDerivedName(setNameFn, getPort());
}

void InputWireOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  // Both results name the wire; the second one derives that name.
  SmallString<128> &name = genValueName(getOutput());
  setNameFn(getPort(), name);
  name += ".out";
  setNameFn(getOutput(), name);
}

void GetVarOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getResult(), getVarName());
}

void PipelineHeaderOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  setNameFn(getClock(), "clock");
  setNameFn(getReset(), "reset");
  setNameFn(getGo(), "go");
  setNameFn(getStall(), "stall");
}

//===----------------------------------------------------------------------===//
// Method arguments
//===----------------------------------------------------------------------===//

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

void MethodOp::getAsmBlockArgumentNames(Region &region,
                                        OpAsmSetValueNameFn setNameFn) {
  nameArgumentsAfter(getArgNamesAttr(), region, setNameFn);
}

void DataflowMethodOp::getAsmBlockArgumentNames(Region &region,
                                                OpAsmSetValueNameFn setNameFn) {
  nameArgumentsAfter(getArgNamesAttr(), region, setNameFn);
}
