// Damaged bytecode is rejected with the reader's diagnostics and exit code
// 1, never with a crash. The file is written as bytecode, then damaged by
// Inputs/damage.py.
// RUN: ostrel-opt %s --emit-bytecode -o %t.mlirbc

// Properties of the wrong kind. The properties entries are the module's, the
// design's, the container's (inner_sym required; isTopLevel and name
// optional: layout ROO) and the class's (inner_sym; name: RO).
// RUN: %python %S/Inputs/damage.py swap-properties %t.mlirbc %t.1 2 ROO 0 2
// RUN: not ostrel-opt %t.1 2>&1 | FileCheck %s --check-prefix=REQUIRED
// REQUIRED: error: expected vantric::brell::InnerSymAttr, but got: "core"
// RUN: %python %S/Inputs/damage.py swap-properties %t.mlirbc %t.2 2 ROO 1 2
// RUN: not ostrel-opt %t.2 2>&1 | FileCheck %s --check-prefix=UNIT
// UNIT: error: expected mlir::UnitAttr, but got: "core"
// RUN: %python %S/Inputs/damage.py copy-property %t.mlirbc %t.3 3 RO 0 1
// RUN: not ostrel-opt %t.3 2>&1 | FileCheck %s --check-prefix=OPTIONAL
// OPTIONAL: error: expected mlir::StringAttr, but got: #brell.inner_sym<@A>
// RUN: %python %S/Inputs/damage.py set-property %t.mlirbc %t.4 1 R 0 1000
// RUN: not ostrel-opt %t.4 2>&1 | FileCheck %s --check-prefix=RANGE
// RANGE: error: invalid Attribute index: 1000

// A file cut short anywhere, down to the magic number.
// RUN: %python %S/Inputs/damage.py sweep ostrel-opt %t.mlirbc truncate | FileCheck %s --check-prefix=SWEEP
// Every byte of the properties section inverted in turn.
// RUN: %python %S/Inputs/damage.py sweep ostrel-opt %t.mlirbc flip 8 | FileCheck %s --check-prefix=SWEEP
// SWEEP: variants rejected

ostrel.design @top {
  ostrel.container "core" sym @Core top_level {
  }
  ostrel.class "a" sym @A {
  }
}
