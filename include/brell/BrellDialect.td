//===- BrellDialect.td - Hardware structure dialect --------*- tablegen -*-===//
//
// The brell dialect holds the hardware-structure facilities shared by the
// dialects built on it: inner symbols, inner references and the tables and
// namespaces that resolve them.
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_DIALECT_TD
#define BRELL_DIALECT_TD

include "mlir/IR/OpBase.td"

def BrellDialect : Dialect {
  let name = "brell";
  let cppNamespace = "::vantric::brell";
  let summary = "Hardware structure: inner symbols and inner references";
  let description = [{
    Names defined inside a symbol table operation (an inner-symbol table) are
    inner symbols; references to them are inner references written
    `<@table::@name>`. An inner-reference namespace resolves the first part
    to a table and the second part to the operation that defines the name.
  }];
  // Hand-written so that the full form of an inner symbol wraps its short
  // form in angle brackets: `#brell.inner_sym<@name>`.
  let useDefaultAttributePrinterParser = 0;
  let extraClassDeclaration = [{
    ::mlir::Attribute parseAttribute(::mlir::DialectAsmParser &parser,
                                     ::mlir::Type type) const override;
    void printAttribute(::mlir::Attribute attr,
                        ::mlir::DialectAsmPrinter &printer) const override;

    /// The visibility of the common inner symbol, "public", made once so
    /// that building or checking a symbol needs no string lookup.
    ::mlir::StringAttr getPublicVisibility() const { return publicVisibility; }

  private:
    ::mlir::StringAttr publicVisibility;

  public:
  }];
}

#endif // BRELL_DIALECT_TD
