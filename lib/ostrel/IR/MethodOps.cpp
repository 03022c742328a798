//===- MethodOps.cpp - Methods, calls and returns -------------------------===//
//
//   ostrel.method @name(%a: i32, %b: i1)  -> (i32, i1) attributes {...} {...}
//   ostrel.method.df @name(%a: i32)  -> i32 {...}
//   %r = ostrel.call <@top::@name>(%x, %y) {...} : (i32, i1) -> (i32, i1)
//   ostrel.return %a, %b : i32, i1
//
//===----------------------------------------------------------------------===//

#include "OstrelOpsDetail.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringSet.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::InnerRefAttr;
using brell::InnerRefNamespace;
using brell::InnerSymAttr;

//===----------------------------------------------------------------------===//
// Method-like syntax, shared by MethodOp and DataflowMethodOp
//===----------------------------------------------------------------------===//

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

  if (ostrel::detail::parseCheckedAttrDict<OpT>(parser, result,
                                                /*withKeyword=*/true))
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

// The two method operations share their syntax, checks and builder.
#define OSTREL_DEFINE_METHOD_LIKE_OP(MethodT)                                  \
  ParseResult MethodT::parse(OpAsmParser &parser, OperationState &result) {    \
    return parseMethodLikeOp<MethodT>(parser, result);                         \
  }                                                                            \
  void MethodT::print(OpAsmPrinter &printer) {                                 \
    printMethodLikeOp(*this, printer);                                         \
  }                                                                            \
  LogicalResult MethodT::verify() { return verifyMethodLikeOp(*this); }        \
  void MethodT::build(OpBuilder &builder, OperationState &state,               \
                      StringAttr name, FunctionType functionType,              \
                      ArrayRef<StringRef> argNames) {                          \
    buildMethodLikeOp(builder, state, state.getOrAddProperties<Properties>(),  \
                      name, functionType, argNames);                           \
  }

OSTREL_DEFINE_METHOD_LIKE_OP(MethodOp)
OSTREL_DEFINE_METHOD_LIKE_OP(DataflowMethodOp)
#undef OSTREL_DEFINE_METHOD_LIKE_OP

//===----------------------------------------------------------------------===//
// ReturnOp
//===----------------------------------------------------------------------===//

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

// Control leaves to the method, whose results take the returned values.
void ReturnOp::getSuccessorRegions(ArrayRef<Attribute>,
                                   SmallVectorImpl<RegionSuccessor> &regions) {
  ostrel::detail::addParentSuccessor(*this, regions);
}

//===----------------------------------------------------------------------===//
// CallOp
//===----------------------------------------------------------------------===//

ParseResult CallOp::parse(OpAsmParser &parser, OperationState &result) {
  SmallVector<OpAsmParser::UnresolvedOperand, 4> operands;
  if (parser.parseCustomAttributeWithFallback(
          result.getOrAddProperties<Properties>().callee, Type{}) ||
      parser.parseLParen())
    return failure();
  SMLoc operandsLoc = parser.getCurrentLocation();
  FunctionType type;
  if (parser.parseOperandList(operands) || parser.parseRParen() ||
      ostrel::detail::parseCheckedAttrDict<CallOp>(parser, result) ||
      parser.parseColon() || parser.parseType(type))
    return failure();
  result.addTypes(type.getResults());
  return parser.resolveOperands(operands, type.getInputs(), operandsLoc,
                                result.operands);
}

void CallOp::print(OpAsmPrinter &printer) {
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
