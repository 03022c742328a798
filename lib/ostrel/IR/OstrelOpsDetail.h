//===- OstrelOpsDetail.h - Helpers shared by the operation files -*- C++
//-*-===//
//
// What more than one family of operations uses: the checked attribute
// dictionary of a hand-written syntax, the `"name"? sym @inner` header of
// units and port declarations, results inferred while parsing, and reads of
// properties that may not have passed verification. Private to the dialect
// library.
//
//===----------------------------------------------------------------------===//

#ifndef LIB_OSTREL_IR_OSTRELOPSDETAIL_H
#define LIB_OSTREL_IR_OSTRELOPSDETAIL_H

#include "ostrel/IR/OstrelOps.h"

namespace vantric::ostrel::detail {

/// Reads the optional attribute dictionary of a hand-written syntax (with
/// the `attributes` keyword when `withKeyword`) and checks the inherent
/// attributes in it: an entry of the wrong kind would otherwise be dropped
/// silently when the operation is created.
template <typename OpT>
mlir::ParseResult parseCheckedAttrDict(mlir::OpAsmParser &parser,
                                       mlir::OperationState &result,
                                       bool withKeyword = false) {
  llvm::SMLoc loc = parser.getCurrentLocation();
  if (withKeyword ? parser.parseOptionalAttrDictWithKeyword(result.attributes)
                  : parser.parseOptionalAttrDict(result.attributes))
    return mlir::failure();
  return OpT::verifyInherentAttrs(result.name, result.attributes, [&] {
    return parser.emitError(loc)
           << "'" << result.name.getStringRef() << "' op ";
  });
}

/// Reads the start shared by units and port declarations:
/// `"name"? sym @inner`.
template <typename OpT>
mlir::ParseResult parseNamedInnerSym(mlir::OpAsmParser &parser,
                                     mlir::OperationState &result) {
  auto &props = result.getOrAddProperties<typename OpT::Properties>();
  mlir::StringAttr name;
  mlir::OptionalParseResult parsedName = parser.parseOptionalAttribute(
      name, parser.getBuilder().getType<mlir::NoneType>());
  if (parsedName.has_value() && mlir::failed(*parsedName))
    return mlir::failure();
  if (name)
    props.name = name;
  return mlir::failure(
      parser.parseKeyword("sym") ||
      parser.parseCustomAttributeWithFallback(props.inner_sym, mlir::Type{}));
}

/// Writes the start shared by units and port declarations:
/// `"name"? sym @inner`.
template <typename OpT>
void printNamedInnerSym(OpT op, mlir::OpAsmPrinter &printer) {
  // The name is written as the string attribute would print it, without
  // the attribute, which the printer's alias pass would record.
  if (mlir::StringAttr name = op.getNameAttr()) {
    printer << ' ';
    printer.printString(name.getValue());
  }
  printer << " sym ";
  op.getInnerSymAttr().printInOperation(printer);
}

/// Adds the result types that `OpT` infers from what has been parsed.
template <typename OpT>
mlir::ParseResult addInferredResultTypes(mlir::OpAsmParser &parser,
                                         mlir::OperationState &result) {
  llvm::SmallVector<mlir::Type> types;
  if (mlir::failed(OpT::inferReturnTypes(
          parser.getContext(), result.location, result.operands,
          result.attributes.getDictionary(parser.getContext()),
          result.getRawProperties(), result.regions, types)))
    return mlir::failure();
  result.addTypes(types);
  return mlir::success();
}

/// The type held by a `TypeAttr` property, null when the property is unset
/// (an operation that has not passed its own verification yet).
inline mlir::Type getHeldType(mlir::TypeAttr attr) {
  return attr ? attr.getValue() : mlir::Type();
}

/// The successor of a terminator that hands its operands back to its
/// parent, whose results take them.
inline void
addParentSuccessor(mlir::Operation *terminator,
                   llvm::SmallVectorImpl<mlir::RegionSuccessor> &regions) {
  if (mlir::Operation *parent = terminator->getParentOp())
    regions.emplace_back(parent, parent->getResults());
}

} // namespace vantric::ostrel::detail

#endif // LIB_OSTREL_IR_OSTRELOPSDETAIL_H
