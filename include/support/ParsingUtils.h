//===- ParsingUtils.h - Shared parser and printer helpers -------*- C++ -*-===//
//
// Parser and printer helpers shared by the dialects: the initializer list
// `(%arg : type = %input, ...)` that binds block arguments to operands.
//
//===----------------------------------------------------------------------===//

#ifndef SUPPORT_PARSINGUTILS_H
#define SUPPORT_PARSINGUTILS_H

#include "mlir/IR/OpImplementation.h"

namespace vantric::parsing_util {

/// Parses an initializer list `(%arg : type = %input, ...)` binding each new
/// block argument to an input value of the same type. Fills, in list order,
/// the arguments (name and type), the inputs and their types, and `names`
/// with the argument names as string attributes. `()` is an empty list.
mlir::ParseResult parseInitializerList(
    mlir::OpAsmParser &parser,
    llvm::SmallVector<mlir::OpAsmParser::Argument, 1> &arguments,
    llvm::SmallVector<mlir::OpAsmParser::UnresolvedOperand, 1> &inputs,
    llvm::SmallVector<mlir::Type, 6> &types, mlir::ArrayAttr &names);

/// Prints `inputs` paired with `arguments` in the form
/// `parseInitializerList` reads; each entry states the input's type.
void printInitializerList(mlir::OpAsmPrinter &printer, mlir::ValueRange inputs,
                          llvm::ArrayRef<mlir::BlockArgument> arguments);

} // namespace vantric::parsing_util

#endif // SUPPORT_PARSINGUTILS_H
