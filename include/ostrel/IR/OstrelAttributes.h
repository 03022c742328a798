//===- OstrelAttributes.h - Enumerations and path steps ---------*- C++ -*-===//
//
// The ostrel dialect's attributes: the `Direction` and `PathDirection`
// enumerations with their attribute forms, and `PathStepAttr`, one step of
// an `ostrel.path`.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_IR_OSTRELATTRIBUTES_H
#define OSTREL_IR_OSTRELATTRIBUTES_H

#include "mlir/IR/Attributes.h"
#include "mlir/IR/BuiltinAttributeInterfaces.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/DialectImplementation.h"
#include "ostrel/IR/OstrelDialect.h"

#include "ostrel/IR/OstrelEnums.h.inc"

#define GET_ATTRDEF_CLASSES
#include "ostrel/IR/OstrelAttributes.h.inc"

#endif // OSTREL_IR_OSTRELATTRIBUTES_H
