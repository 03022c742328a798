// Inner symbols and references read from bytecode get the checks and the
// order of the text parser. The file is written as bytecode, then changed by
// Inputs/damage.py in what text cannot say: a name made empty, the fields
// of an inner symbol listed out of order.
// RUN: ostrel-opt %s --emit-bytecode -o %t.mlirbc

// An empty name, in each place a name is read: a port's inner symbol (the
// plain one-name encoding), the table and the inner part of an inner
// reference, the reference of a scope reference type, a path step's child.
// RUN: %python %S/Inputs/damage.py replace-string %t.mlirbc %t.sym port_sym ""
// RUN: not ostrel-opt %t.sym 2>&1 | FileCheck %s --check-prefix=SYM
// SYM: error: inner symbol cannot have an empty name
// RUN: %python %S/Inputs/damage.py replace-string %t.mlirbc %t.table table_name ""
// RUN: not ostrel-opt %t.table 2>&1 | FileCheck %s --check-prefix=TABLE
// TABLE: error: inner reference cannot have an empty table name
// RUN: %python %S/Inputs/damage.py replace-string %t.mlirbc %t.inner inner_name ""
// RUN: not ostrel-opt %t.inner 2>&1 | FileCheck %s --check-prefix=INNER
// RUN: %python %S/Inputs/damage.py replace-string %t.mlirbc %t.scope scope_name ""
// RUN: not ostrel-opt %t.scope 2>&1 | FileCheck %s --check-prefix=INNER
// INNER: error: inner reference cannot have an empty inner name
// RUN: %python %S/Inputs/damage.py replace-string %t.mlirbc %t.child child_name ""
// RUN: not ostrel-opt %t.child 2>&1 | FileCheck %s --check-prefix=CHILD
// CHILD: error: ostrel.step 'child' may not specify an empty instance name
// A port access through an opaque scope reads, and its verifier rejects the
// empty name.
// RUN: %python %S/Inputs/damage.py replace-string %t.mlirbc %t.port port_name ""
// RUN: not ostrel-opt %t.port 2>&1 | FileCheck %s --check-prefix=PORT
// PORT: error: 'ostrel.get_port' op requires a non-empty port name

// Fields listed out of order are read in field order, as the text parser
// puts them, so the printed form reads back the same.
// RUN: %python %S/Inputs/damage.py reverse-inner-sym-fields %t.mlirbc %t.order
// RUN: ostrel-opt %t.order | FileCheck %s --check-prefix=ORDER
// ORDER: fields = #brell.inner_sym<[<@b, 1, private>, <@a, 2, public>, <@c, 7, nested>]>

ostrel.design @top attributes {
    fields = #brell.inner_sym<[<@b, 1, private>, <@a, 2, public>, <@c, 7, nested>]>,
    table = #brell.inner_ref<@table_name::@x>,
    inner = #brell.inner_ref<@x::@inner_name>,
    scope = !ostrel.scoperef<@x::@scope_name>,
    step = #ostrel.step<child, @child_name : !ostrel.scoperef>} {
  ostrel.class sym @A {
    %in = ostrel.port.input "in" sym @port_sym : i32
    ostrel.method @m(%s: !ostrel.scoperef) {
      %p = ostrel.get_port %s, @port_name : !ostrel.scoperef -> !ostrel.portref<in i32>
      ostrel.return
    }
  }
}
