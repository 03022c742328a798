//===- BlockOps.cpp - Static blocks, inline markers, pipeline header -----===//
//
//   %r = ostrel.sblock(%a : i32 = %x) -> i32 attributes {maxThreads = 2 : i64}
//   {...} ostrel.sblock.return %a : i32 ostrel.sblock.inline.begin
//
//===----------------------------------------------------------------------===//

#include "OstrelOpsDetail.h"

#include "support/ParsingUtils.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

//===----------------------------------------------------------------------===//
// Static block syntax, shared by the three block operations
//===----------------------------------------------------------------------===//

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

  if (ostrel::detail::parseCheckedAttrDict<OpT>(parser, result,
                                                /*withKeyword=*/true) ||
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

/// The type a block of kind `OpT` carries inside for an input or output
/// type.
template <typename OpT> static Type getInnerType(Type type) {
  if constexpr (std::is_same_v<OpT, TambBlockOp>)
    return getTambInnerType(type);
  return getPlainInnerType(type);
}

/// The check of a block's inputs against its block arguments.
template <typename OpT> static LogicalResult verifyBindings(OpT op) {
  Block &block = op.getBody().front();
  if constexpr (std::is_same_v<OpT, TambBlockOp>)
    return verifyTambBindings(op, op.getInputs(), block);
  return verifyPlainBindings(op, op.getInputs(), block);
}

// The three block operations differ in isolation and in the types their
// bodies carry.
#define OSTREL_DEFINE_STATIC_BLOCK_OP(BlockT)                                  \
  ParseResult BlockT::parse(OpAsmParser &parser, OperationState &result) {     \
    return parseStaticBlockOp<BlockT>(parser, result);                         \
  }                                                                            \
  void BlockT::print(OpAsmPrinter &printer) {                                  \
    printStaticBlockOp(*this, printer);                                        \
  }                                                                            \
  void BlockT::build(OpBuilder &builder, OperationState &state,                \
                     TypeRange outputs, ValueRange inputs,                     \
                     IntegerAttr maxThreads) {                                 \
    buildStaticBlockOp<BlockT>(builder, state, outputs, inputs, maxThreads,    \
                               getInnerType<BlockT>);                          \
  }                                                                            \
  LogicalResult BlockT::verify() { return verifyBindings(*this); }             \
  SmallVector<Type, 6> BlockT::getInternalResultTypes() {                      \
    return llvm::map_to_vector<6>(getResultTypes(), getInnerType<BlockT>);     \
  }

OSTREL_DEFINE_STATIC_BLOCK_OP(StaticBlockOp)
OSTREL_DEFINE_STATIC_BLOCK_OP(IsolatedStaticBlockOp)
OSTREL_DEFINE_STATIC_BLOCK_OP(TambBlockOp)
#undef OSTREL_DEFINE_STATIC_BLOCK_OP

//===----------------------------------------------------------------------===//
// BlockReturnOp
//===----------------------------------------------------------------------===//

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

// Control leaves to the block, whose results take the returned values.
void BlockReturnOp::getSuccessorRegions(
    ArrayRef<Attribute>, SmallVectorImpl<RegionSuccessor> &regions) {
  ostrel::detail::addParentSuccessor(*this, regions);
}

//===----------------------------------------------------------------------===//
// Inline static block markers
//===----------------------------------------------------------------------===//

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
