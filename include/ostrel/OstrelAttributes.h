//===- OstrelAttributes.h - Enumerations and path steps ---------*- C++ -*-===//
//
// The ostrel dialect's attributes: the `Direction` and `PathDirection`
// enumerations with their attribute forms, and `PathStepAttr`, one step of
// an `ostrel.path`.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_OSTRELATTRIBUTES_H
#define OSTREL_OSTRELATTRIBUTES_H

#include "mlir/IR/Attributes.h"
#include "mlir/IR/BuiltinAttributeInterfaces.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/DialectImplementation.h"
#include "ostrel/OstrelDialect.h"

#include "ostrel/OstrelEnums.h.inc"

#define GET_ATTRDEF_CLASSES
#include "ostrel/OstrelAttributes.h.inc"

#endif // OSTREL_OSTRELATTRIBUTES_H
