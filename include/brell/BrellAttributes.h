//===- BrellAttributes.h - Inner symbol attributes --------------*- C++ -*-===//
//
// The inner-symbol attributes of the brell dialect: `InnerSymAttr` (the
// symbols an operation defines, written `@name` in the common case),
// `InnerSymPropertiesAttr` (one symbol: name, field and visibility) and
// `InnerRefAttr` (a reference `<@table::@name>` into an inner-symbol table).
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_BRELLATTRIBUTES_H
#define BRELL_BRELLATTRIBUTES_H

#include "brell/BrellDialect.h"
#include "mlir/IR/Attributes.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/DialectImplementation.h"

namespace vantric::brell::detail {
struct InnerSymAttrStorage;
} // namespace vantric::brell::detail

#define GET_ATTRDEF_CLASSES
#include "brell/BrellAttributes.h.inc"

#endif // BRELL_BRELLATTRIBUTES_H
