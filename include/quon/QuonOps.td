//===- QuonOps.td - Sequential logic operations ------------*- tablegen -*-===//
//
// The operations of quon, apart from its dialect and types so that ostrel,
// which uses the clock type, does not generate them again.
//
//===----------------------------------------------------------------------===//

#ifndef QUON_OPS_TD
#define QUON_OPS_TD

include "quon/QuonDialect.td"
include "mlir/IR/OpAsmInterface.td"
include "mlir/Interfaces/SideEffectInterfaces.td"

def RegOp : Op<QuonDialect, "reg", [
    NoMemoryEffect,
    AllTypesMatch<["d", "q"]>,
    OptionalTypesMatchWith<"the register type is the type of the initial value",
                           "q", "init", "$_self">,
    AttrSizedOperandSegments,
    DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>]> {
  let summary = "A register clocked on the rising edge, with optional reset";
  let description = [{
    At every rising edge of `clk`, the result `q` takes the value of `d`.
    Between edges `q` holds its value. `d`, `init` and `q` share one
    signless integer type.

    A reset is active high and of one of two kinds:

    - `reset %rst, %init` is synchronous: when `rst` is 1 at a rising edge
      of `clk`, `q` takes `init` instead of `d`.
    - `reset async %rst, %init` is asynchronous: while `rst` is 1, `q` is
      `init`, from the moment `rst` rises, whatever `clk` does. `init` must
      be a constant.

    In a graph region a register may read its own result, so a counter is
    one register and one adder:

    ```mlir
    %n = quon.reg %next, %clk reset %rst, %zero {name = "count"} : i8
    %next = arith.addi %n, %one : i8
    %m = quon.reg %next, %clk reset async %arst, %zero : i8
    ```

    The optional `name` is a hint for the register's name in exported
    hardware and for its printed result.
  }];
  let arguments = (ins AnySignlessInteger:$d, ClockTypeConstraint:$clk,
                       Optional<I1>:$rst, Optional<AnySignlessInteger>:$init,
                       OptionalAttr<StrAttr>:$name, UnitAttr:$asyncReset);
  let results = (outs AnySignlessInteger:$q);
  let assemblyFormat = [{
    $d `,` $clk (`reset` custom<ResetKind>($asyncReset) `` $rst^ `,` $init)?
    attr-dict `:` type($q)
  }];
  let hasVerifier = 1;
  // The bytecode of a register with a synchronous reset, or none, is the one
  // ODS writes; an asynchronous reset is told apart in the operand segment
  // sizes (RegOp::writeProperties).
  let useCustomPropertiesEncoding = 1;
  let builders = [
    OpBuilder<(ins "::mlir::Value":$d, "::mlir::Value":$clk), [{
      build($_builder, $_state, d.getType(), d, clk, ::mlir::Value(),
            ::mlir::Value(), ::mlir::StringAttr(), ::mlir::UnitAttr());
    }]>,
    OpBuilder<(ins "::mlir::Value":$d, "::mlir::Value":$clk,
                   "::mlir::Value":$rst, "::mlir::Value":$init,
                   CArg<"bool", "false">:$asyncReset), [{
      build($_builder, $_state, d.getType(), d, clk, rst, init,
            ::mlir::StringAttr(),
            asyncReset ? $_builder.getUnitAttr() : ::mlir::UnitAttr());
    }]>
  ];
}

#endif // QUON_OPS_TD
