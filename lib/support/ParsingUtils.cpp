//===- ParsingUtils.cpp - Shared parser and printer helpers ---------------===//

#include "support/ParsingUtils.h"

#include "mlir/IR/Builders.h"

using namespace mlir;
using namespace vantric;

// Reads and writes a parenthesised list binding region arguments to outer operands, as in (%x :
// i32 = %a, %y : i1 = %b). The parser fills parallel lists, one entry per binding, and the printer
// writes the same syntax back.
ParseResult parsing_util::parseInitializerList(
    OpAsmParser &parser, SmallVector<OpAsmParser::Argument, 1> &arguments,
    SmallVector<OpAsmParser::UnresolvedOperand, 1> &inputs,
    SmallVector<Type, 6> &types, ArrayAttr &names) {
  SmallVector<Attribute> nameAttrs;
  auto parseEntry = [&]() -> ParseResult {
    OpAsmParser::Argument argument;
    OpAsmParser::UnresolvedOperand input;
    if (parser.parseArgument(argument) ||
        parser.parseColonType(argument.type) || parser.parseEqual() ||
        parser.parseOperand(input))
      return failure();
    arguments.push_back(argument);
    inputs.push_back(input);
    // The operand is still unresolved; it shares the argument's type, so inputs[i] can later be
    // resolved against types[i].
    types.push_back(argument.type);
    // The parsed SSA name includes its leading %, which is dropped: %x is stored as "x".
    nameAttrs.push_back(StringAttr::get(parser.getContext(),
                                        argument.ssaName.name.drop_front()));
    return success();
  };
  if (parser.parseCommaSeparatedList(OpAsmParser::Delimiter::Paren, parseEntry,
                                     " in initializer list"))
    return failure();
  // Set only once the whole list has parsed; () gives an empty array, not a null one.
  names = ArrayAttr::get(parser.getContext(), nameAttrs);
  return success();
}

void parsing_util::printInitializerList(OpAsmPrinter &printer,
                                        ValueRange inputs,
                                        ArrayRef<BlockArgument> arguments) {
  printer << "(";
  // Arguments and inputs must have equal lengths, which zip_equal asserts.
  llvm::interleaveComma(llvm::zip_equal(arguments, inputs), printer,
                        [&](auto pair) {
                          auto [argument, input] = pair;
                          // The type is left out here because the next step prints it from the
                          // input.
                          printer.printRegionArgument(argument, {},
                                                      /*omitType=*/true);
                          printer << " : " << input.getType() << " = ";
                          printer.printOperand(input);
                        });
  printer << ")";
}
