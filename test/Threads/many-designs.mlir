// Many designs at once, verified (each design and its classes and
// containers on their own threads, inner references included), canonicalised
// per design in parallel and printed, with threading on as it is by default:
// copies of the design below and of the bundled example, which uses every
// kind of operation. The sanitizer builds run this test as well; the
// ThreadSanitizer build runs it on its own
// (scripts/extra-tests.d/30-threads.sh).
// RUN: %python %S/Inputs/replicate.py 100 %s %ostrel_src_root/examples/design.mlir > %t.mlir
// RUN: ostrel-opt %t.mlir --pass-pipeline='builtin.module(ostrel.design(canonicalize))' | FileCheck %s
// RUN: ostrel-opt %t.mlir --mlir-print-op-generic | ostrel-opt | FileCheck %s
// RUN: ostrel-opt %t.mlir --emit-bytecode | ostrel-opt | FileCheck %s

// CHECK-COUNT-100: ostrel.design @top_0_{{[0-9]+}} {
// CHECK-COUNT-100: ostrel.design @top_1_{{[0-9]+}} {
// CHECK-NOT: ostrel.design

ostrel.design @top {
  ostrel.class "adder" sym @Adder {
    ostrel.container "inner" sym @Inner {
    }
  }
  ostrel.class sym @Counter attributes {width = 8 : i32} {
  }
  ostrel.container "core" sym @Core top_level {
  }
  ostrel.container sym @Peripheral {
  }
}
