// A method header spells the argument names as the entry block's SSA names.
// Names that it cannot spell so that they read back (no SSA name, a name the
// printer renames: a duplicate, a clash with a name in scope, a number, the
// printer's own `arg<N>`; a list of another length than the arguments) are
// written after the header with `argNames`, and read back unchanged.
// Found by the strict fuzz harness.
// RUN: ostrel-opt %s | FileCheck %s --check-prefix=CUSTOM
// RUN: ostrel-opt %s | ostrel-opt --mlir-print-op-generic | FileCheck %s

// CUSTOM: ostrel.method @f({{.*}})  -> () argNames ["a b", "y", "y", "0", "arg0", "x"] {
// CUSTOM: ostrel.method @g(%arg0: i32)  -> () argNames [] {
// CUSTOM: ostrel.method @h(%a: i32, %1: i32)  -> () argNames ["a", "a"]{{$}}
// CUSTOM: ostrel.method @k(%a: i32)  -> (){{$}}

// CHECK: argNames = ["a b", "y", "y", "0", "arg0", "x"]
// CHECK: argNames = []
// CHECK: argNames = ["a", "a"]
// CHECK: argNames = ["a"]
"ostrel.design"() <{sym_name = "top"}> ({
  "ostrel.class"() <{inner_sym = #brell.inner_sym<@A>}> ({
    %x = "ostrel.port.input"() <{inner_sym = #brell.inner_sym<@x>, type = i32}> : () -> !ostrel.portref<in i32>
    "ostrel.method"() <{argNames = ["a b", "y", "y", "0", "arg0", "x"], function_type = (i32, i32, i32, i32, i32, i32) -> (), inner_sym = #brell.inner_sym<@f>}> ({
    ^bb0(%a0: i32, %a1: i32, %a2: i32, %a3: i32, %a4: i32, %a5: i32):
      "ostrel.return"() : () -> ()
    }) : () -> ()
    "ostrel.method"() <{argNames = [], function_type = (i32) -> (), inner_sym = #brell.inner_sym<@g>}> ({
    ^bb0(%b0: i32):
      "ostrel.return"() : () -> ()
    }) : () -> ()
    "ostrel.method"() <{argNames = ["a", "a"], function_type = (i32, i32) -> (), inner_sym = #brell.inner_sym<@h>}> ({
    }) : () -> ()
    "ostrel.method"() <{argNames = ["a"], function_type = (i32) -> (), inner_sym = #brell.inner_sym<@k>}> ({
    }) : () -> ()
  }) : () -> ()
}) : () -> ()
