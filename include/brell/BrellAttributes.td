//===- BrellAttributes.td - Inner symbol attributes --------*- tablegen -*-===//

#ifndef BRELL_ATTRIBUTES_TD
#define BRELL_ATTRIBUTES_TD

include "brell/BrellDialect.td"
include "mlir/IR/AttrTypeBase.td"

class Brell_Attr<string name, string attrMnemonic, list<Trait> traits = []>
    : AttrDef<BrellDialect, name, traits> {
  let mnemonic = attrMnemonic;
}

def InnerSymPropertiesAttr : Brell_Attr<"InnerSymProperties", "inner_sym_props"> {
  let summary = "One inner symbol: a name, the field it names and a visibility";
  let description = [{
    Field 0 names the operation (or its targeted result) as a whole; other
    field IDs name parts of an aggregate. Written `<@name, 0, public>`.
  }];
  let parameters = (ins "::mlir::StringAttr":$name, "uint64_t":$fieldID,
                        "::mlir::StringAttr":$sym_visibility);
  let builders = [
    AttrBuilderWithInferredContext<(ins "::mlir::StringAttr":$name), [{
      ::mlir::MLIRContext *ctx = name.getContext();
      return $_get(ctx, name, 0,
                   ctx->getLoadedDialect<BrellDialect>()->getPublicVisibility());
    }]>
  ];
  let hasCustomAssemblyFormat = 1;
  let genVerifyDecl = 1;
}

def InnerSymAttr : Brell_Attr<"InnerSym", "inner_sym"> {
  let summary = "The inner symbols an operation defines";
  let description = [{
    The short form of the common case, one public symbol on field 0, is the
    bare symbol `@name`; any other set of symbols is a bracketed list of
    `<@name, fieldID, visibility>` entries, `[]` when there is none. The full
    attribute form puts the short form inside `#brell.inner_sym<...>`; an
    operation's own syntax may print the short form alone. In the generic
    form of a made-up operation:

    ```mlir
    "some.unit"() <{inner_sym = #brell.inner_sym<@Adder>}> : () -> ()
    "some.unit"() <{inner_sym = #brell.inner_sym<[<@Adder, 0, public>,
                                                   <@carry, 1, private>]>}>
        : () -> ()
    ```
  }];
  let parameters = (ins
    ArrayRefParameter<"InnerSymPropertiesAttr">:$props);
  // The common case is stored as its name alone, however it was built, and
  // its properties attribute is made only when `getProps` asks for it: the
  // storage and the accessors are hand-written for that.
  let genStorageClass = 0;
  let genAccessors = 0;
  let builders = [
    AttrBuilderWithInferredContext<(ins "::mlir::StringAttr":$sym), [{
      return $_get(sym.getContext(), sym);
    }]>
  ];
  let hasCustomAssemblyFormat = 1;
  let extraClassDeclaration = [{
    /// The symbols, in field order.
    ::llvm::ArrayRef<InnerSymPropertiesAttr> getProps() const;
    /// The name of the common case, one public symbol on field 0, or null
    /// for any other set of symbols. Needs no properties attribute.
    ::mlir::StringAttr getPlainSymName() const;
    /// The symbol naming field `fieldID`, or null when none does.
    ::mlir::StringAttr getSymIfExists(uint64_t fieldID) const;
    /// The symbol naming field 0.
    ::mlir::StringAttr getSymName() const { return getSymIfExists(0); }
    size_t size() const;
    bool empty() const { return size() == 0; }
    /// Prints the short form in an operation's own syntax, as
    /// `printStrippedAttrOrType` does. A plain symbol is written as the
    /// symbol name it is, so that the printer's alias pass has no attribute
    /// to record (and no properties attribute to make) for each operation.
    void printInOperation(::mlir::OpAsmPrinter &printer) const;
  }];
}

def InnerRefAttr : Brell_Attr<"InnerRef", "inner_ref"> {
  let summary = "A reference to an inner symbol: `<@table::@name>`";
  let description = [{
    The first name is the symbol of an inner-symbol table, the second the
    inner symbol defined inside it. The table part is held as a symbol
    reference, so that MLIR's symbol-use walks see it: a table referenced
    this way counts as used, and renaming the table through MLIR's symbol
    utilities updates the reference.

    ```mlir
    "some.instance"() <{target = #brell.inner_ref<@top::@Adder>}> : () -> ()
    ```
  }];
  let parameters = (ins "::mlir::FlatSymbolRefAttr":$tableRef,
                        "::mlir::StringAttr":$name);
  let builders = [
    AttrBuilderWithInferredContext<(ins "::mlir::StringAttr":$module,
                                        "::mlir::StringAttr":$name), [{
      return $_get(module.getContext(),
                   ::mlir::FlatSymbolRefAttr::get(module), name);
    }]>
  ];
  let hasCustomAssemblyFormat = 1;
  let genVerifyDecl = 1;
  let extraClassDeclaration = [{
    /// The name of the inner-symbol table, the `@table` part.
    ::mlir::StringAttr getModuleRef() const { return getTableRef().getAttr(); }
    ::mlir::StringAttr getRoot() const { return getModuleRef(); }

    /// The reference `@table::@name` spells, or null after reporting through
    /// `emitError` when it has another shape or an empty part.
    static InnerRefAttr
    fromSymbolRef(::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
                  ::mlir::SymbolRefAttr ref);

    /// Reads the printed form from after its `<`: `@table::@name>`. A
    /// reference of another shape, or with an empty part, is reported at
    /// `loc`. Types that hold a reference parse it through this too.
    static InnerRefAttr parseAfterLess(::mlir::AsmParser &parser,
                                       ::llvm::SMLoc loc);
  }];
}

#endif // BRELL_ATTRIBUTES_TD
