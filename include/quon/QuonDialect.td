//===- QuonDialect.td - Sequential logic dialect -----------*- tablegen -*-===//

#ifndef QUON_DIALECT_TD
#define QUON_DIALECT_TD

include "mlir/IR/AttrTypeBase.td"
include "mlir/IR/OpBase.td"

def QuonDialect : Dialect {
  let name = "quon";
  let cppNamespace = "::vantric::quon";
  let summary = "Sequential logic";
  let description = [{
    Sequential logic: the clock type that carries a clock signal through
    wires and ports, and the register that holds state from one rising
    clock edge to the next.
  }];
  let useDefaultTypePrinterParser = 1;
}

def ClockType : TypeDef<QuonDialect, "Clock"> {
  let mnemonic = "clock";
  let summary = "A type for clock-carrying wires";
  let description = [{
    A clock signal. It has no parameters: `!quon.clock`.
  }];
}

def ClockTypeConstraint
    : Type<CPred<"::llvm::isa<::vantric::quon::ClockType>($_self)">,
           "A type for clock-carrying wires", "::vantric::quon::ClockType">,
      BuildableType<"::vantric::quon::ClockType::get($_builder.getContext())">;

#endif // QUON_DIALECT_TD
