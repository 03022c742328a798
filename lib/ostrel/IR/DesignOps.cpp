//===- DesignOps.cpp - The design, classes and containers -----------------===//
//
//   ostrel.design @top attributes {...} {...}
//   ostrel.class "name"? sym @Inner attributes {...} {...}
//   ostrel.container "name"? sym @Inner top_level? attributes {...} {...}
//
//===----------------------------------------------------------------------===//

#include "OstrelOpsDetail.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::InnerSymAttr;

/// Reads the end shared by designs, classes and containers,
/// `attr-dict-with-keyword $body`; an empty body gets its block.
template <typename OpT>
static ParseResult parseDictAndBody(OpAsmParser &parser,
                                    OperationState &result) {
  // The keyword form matters because the dictionary and the body both open with a brace: without
  // the word `attributes` in front, the parser could not tell which one it is reading.
  if (ostrel::detail::parseCheckedAttrDict<OpT>(parser, result,
                                                /*withKeyword=*/true))
    return failure();
  // The local pointer owns the region until `addRegion` takes it, so a failed body parse frees it
  // on return.
  std::unique_ptr<Region> body = std::make_unique<Region>();
  if (parser.parseRegion(*body))
    return failure();
  // A body written as `{}` parses to a region with no blocks. Adding one here gives parsed
  // operations the same shape as built ones, whose builders also create a block.
  if (body->empty())
    body->emplaceBlock();
  result.addRegion(std::move(body));
  return success();
}

/// Writes the end shared by designs, classes and containers.
static void printDictAndBody(OpAsmPrinter &printer, Operation *op,
                             Region &body) {
  // The keyword has to match the one `parseDictAndBody` asks for, or printed text would not parse
  // again.
  ostrel::detail::printAttrDict(printer, op, {}, /*withKeyword=*/true);
  printer << ' ';
  printer.printRegion(body);
}

//===----------------------------------------------------------------------===//
// DesignOp
//===----------------------------------------------------------------------===//

ParseResult DesignOp::parse(OpAsmParser &parser, OperationState &result) {
  if (parser.parseSymbolName(result.getOrAddProperties<Properties>().sym_name))
    return failure();
  return parseDictAndBody<DesignOp>(parser, result);
}

void DesignOp::print(OpAsmPrinter &printer) {
  printer << ' ';
  printer.printSymbolName(getSymName());
  printDictAndBody(printer, *this, getBody());
}

void DesignOp::build(OpBuilder &builder, OperationState &state,
                     StringRef symName,
                     function_ref<void(OpBuilder &)> bodyBuilder) {
  // This overload has to add the body region, since the next line takes `state.regions.front()`.
  build(builder, state, symName);
  // The block is created before the callback is tested, so a design built without a callback still
  // has an empty block to insert into.
  Block *body = &state.regions.front()->emplaceBlock();
  if (!bodyBuilder)
    return;
  // Puts the caller's insertion point back on return, after the callback has moved the builder
  // around inside the body.
  OpBuilder::InsertionGuard guard(builder);
  builder.setInsertionPointToStart(body);
  bodyBuilder(builder);
}

LogicalResult DesignOp::verify() {
  // An empty symbol name has no textual form.
  if (getSymName().empty())
    return emitOpError("requires a non-empty symbol name");
  return success();
}

// MLIR calls this hook while verifying the enclosing symbol table, so the inner references are
// checked for the design as a whole and not one operation at a time.
LogicalResult DesignOp::verifySymbolUses(SymbolTableCollection &) {
  return brell::verifyModuleInnerRefs(*this);
}

//===----------------------------------------------------------------------===//
// ClassOp
//===----------------------------------------------------------------------===//

ParseResult ClassOp::parse(OpAsmParser &parser, OperationState &result) {
  if (ostrel::detail::parseNamedInnerSym<ClassOp>(parser, result))
    return failure();
  return parseDictAndBody<ClassOp>(parser, result);
}

void ClassOp::print(OpAsmPrinter &printer) {
  ostrel::detail::printNamedInnerSym(*this, printer);
  printDictAndBody(printer, *this, getBody());
}

void ClassOp::build(OpBuilder &builder, OperationState &state,
                    StringRef innerSym, StringAttr name) {
  build(builder, state, InnerSymAttr::get(builder.getStringAttr(innerSym)),
        name);
  state.regions.front()->emplaceBlock();
}

// A class goes by its optional quoted name, so the result is null when none was given; a container
// answers with its symbol instead.
StringAttr ClassOp::getModuleNameAttr() { return getNameAttr(); }

//===----------------------------------------------------------------------===//
// ContainerOp
//===----------------------------------------------------------------------===//

ParseResult ContainerOp::parse(OpAsmParser &parser, OperationState &result) {
  if (ostrel::detail::parseNamedInnerSym<ContainerOp>(parser, result))
    return failure();
  // A unit attribute means true by being present. For `sym @A top_level {}` the property is set;
  // for `sym @A {}` it stays null and `print` leaves the keyword out.
  if (succeeded(parser.parseOptionalKeyword("top_level")))
    result.getOrAddProperties<Properties>().isTopLevel =
        parser.getBuilder().getUnitAttr();
  return parseDictAndBody<ContainerOp>(parser, result);
}

void ContainerOp::print(OpAsmPrinter &printer) {
  ostrel::detail::printNamedInnerSym(*this, printer);
  if (getIsTopLevel())
    printer << " top_level";
  printDictAndBody(printer, *this, getBody());
}

void ContainerOp::build(OpBuilder &builder, OperationState &state,
                        InnerSymAttr innerSym, bool isTopLevel,
                        StringAttr name) {
  Properties &props = state.getOrAddProperties<Properties>();
  props.inner_sym = innerSym;
  if (isTopLevel)
    props.isTopLevel = builder.getUnitAttr();
  // A null name leaves the property unset, the same state as text without the quoted string.
  if (name)
    props.name = name;
  state.addRegion()->emplaceBlock();
}

// Takes the name from the inner symbol and ignores the quoted name; null when the container has no
// symbol.
StringAttr ContainerOp::getModuleNameAttr() {
  InnerSymAttr sym = getInnerSymAttr();
  return sym ? sym.getSymName() : StringAttr();
}

bool ContainerOp::isTopLevelUnit() { return getIsTopLevel(); }
