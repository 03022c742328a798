//===- QuonDialect.cpp - Sequential logic dialect -------------------------===//

#include "quon/QuonDialect.h"

#include "mlir/Bytecode/BytecodeImplementation.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "mlir/IR/Matchers.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric::quon;

#include "quon/QuonDialect.cpp.inc"

/// Parses the kind of a register's reset: `async`, or nothing for a
/// synchronous one.
static ParseResult parseResetKind(OpAsmParser &parser, UnitAttr &asyncReset) {
  if (succeeded(parser.parseOptionalKeyword("async")))
    asyncReset = parser.getBuilder().getUnitAttr();
  return success();
}

static void printResetKind(OpAsmPrinter &printer, Operation *,
                           UnitAttr asyncReset) {
  if (asyncReset)
    printer << "async ";
}

#define GET_TYPEDEF_CLASSES
#include "quon/QuonTypes.cpp.inc"

#define GET_OP_CLASSES
#include "quon/QuonOps.cpp.inc"

// Registers the dialect's generated types and operations, and supplies the hand-written parts of
// the register operation: a check that reset and initial value come as a pair, and the result name
// suggested to the printer.
void QuonDialect::initialize() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "quon/QuonTypes.cpp.inc"
      >();
  addOperations<
#define GET_OP_LIST
#include "quon/QuonOps.cpp.inc"
      >();
}

//===----------------------------------------------------------------------===//
// RegOp
//===----------------------------------------------------------------------===//

LogicalResult RegOp::verify() {
  // The custom form writes both or neither; the generic form can split them.
  if (static_cast<bool>(getRst()) != static_cast<bool>(getInit()))
    return emitOpError("expects a reset and an initial value together");
  if (getAsyncReset()) {
    if (!getRst())
      return emitOpError("expects an asynchronous reset to have a reset "
                         "signal and an initial value");
    // The value is taken between clock edges, so hardware holds it as a
    // constant, not as logic computed in the cycle.
    if (!matchPattern(getInit(), m_Constant()))
      return emitOpError(
          "asynchronous reset value of a register must be a constant");
  }
  return success();
}

//===----------------------------------------------------------------------===//
// RegOp bytecode
//===----------------------------------------------------------------------===//

// The properties are written as ODS writes them: the name, then the operand
// segment sizes. A register with an asynchronous reset writes 2 as the size
// of its reset segment, which no other register can have, so the bytecode of
// every other register is unchanged and reads as before.

/// The position of the reset in the operand segment sizes.
static constexpr unsigned kResetSegment = 2;
/// The reset segment size that marks an asynchronous reset in bytecode.
static constexpr int32_t kAsyncResetMark = 2;

LogicalResult RegOp::readProperties(DialectBytecodeReader &reader,
                                    OperationState &state) {
  auto &prop = state.getOrAddProperties<Properties>();
  if (failed(reader.readOptionalAttribute(prop.name)))
    return failure();
  MutableArrayRef<int32_t> sizes(prop.operandSegmentSizes);
  // Before version 6, bytecode holds the sizes as an array attribute.
  if (reader.getBytecodeVersion() < 6) {
    DenseI32ArrayAttr attr;
    if (failed(reader.readAttribute(attr)))
      return failure();
    if (attr.size() > static_cast<int64_t>(sizes.size())) {
      reader.emitError("size mismatch for operand/result_segment_size");
      return failure();
    }
    llvm::copy(attr.asArrayRef(), sizes.begin());
  } else if (failed(reader.readSparseArray(sizes))) {
    return failure();
  }
  if (sizes[kResetSegment] == kAsyncResetMark) {
    sizes[kResetSegment] = 1;
    prop.asyncReset = UnitAttr::get(state.getContext());
  }
  return success();
}

void RegOp::writeProperties(DialectBytecodeWriter &writer) {
  auto &prop = getProperties();
  writer.writeOptionalAttribute(prop.name);
  std::array<int32_t, 4> sizes;
  llvm::copy(prop.operandSegmentSizes, sizes.begin());
  if (prop.asyncReset && sizes[kResetSegment] == 1)
    sizes[kResetSegment] = kAsyncResetMark;
  if (writer.getBytecodeVersion() < 6)
    writer.writeAttribute(DenseI32ArrayAttr::get(getContext(), sizes));
  else
    writer.writeSparseArray(ArrayRef<int32_t>(sizes));
}

void RegOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  // An absent or empty name suggests nothing, which leaves the result to the printer's default
  // numbering; a register named "count" prints as %count, with a suffix if that is taken.
  if (auto name = getNameAttr(); name && !name.getValue().empty())
    setNameFn(getQ(), name.getValue());
}
