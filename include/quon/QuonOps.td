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
    With a reset, when `rst` is 1 at that edge, `q` takes `init` instead:
    the reset is synchronous and active high. Between edges `q` holds its
    value. `d`, `init` and `q` share one signless integer type.

    In a graph region a register may read its own result, so a counter is
    one register and one adder:

    ```mlir
    %n = quon.reg %next, %clk reset %rst, %zero {name = "count"} : i8
    %next = arith.addi %n, %one : i8
    ```

    The optional `name` is a hint for the register's name in exported
    hardware and for its printed result.
  }];
  let arguments = (ins AnySignlessInteger:$d, ClockTypeConstraint:$clk,
                       Optional<I1>:$rst, Optional<AnySignlessInteger>:$init,
                       OptionalAttr<StrAttr>:$name);
  let results = (outs AnySignlessInteger:$q);
  let assemblyFormat = [{
    $d `,` $clk (`reset` $rst^ `,` $init)? attr-dict `:` type($q)
  }];
  let hasVerifier = 1;
  let builders = [
    OpBuilder<(ins "::mlir::Value":$d, "::mlir::Value":$clk), [{
      build($_builder, $_state, d.getType(), d, clk, ::mlir::Value(),
            ::mlir::Value(), ::mlir::StringAttr());
    }]>,
    OpBuilder<(ins "::mlir::Value":$d, "::mlir::Value":$clk,
                   "::mlir::Value":$rst, "::mlir::Value":$init), [{
      build($_builder, $_state, d.getType(), d, clk, rst, init,
            ::mlir::StringAttr());
    }]>
  ];
}

#endif // QUON_OPS_TD
