// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --allow-unregistered-dialect

//===----------------------------------------------------------------------===//
// Port reads and writes
//===----------------------------------------------------------------------===//

%x = "test.value"() : () -> i32
// expected-error @+1 {{'port' must be , but got 'i32'}}
%r = ostrel.port.read %x : i32

// -----

%x = "test.value"() : () -> i32
// expected-error @+1 {{'port' must be , but got 'i32'}}
ostrel.port.write %x, %x : i32

// -----

%p = "test.port"() : () -> !ostrel.portref<in i32>
%v = "test.value"() : () -> i64
// expected-error @+2 {{use of value '%v' expects different type than prior uses: 'i32' vs 'i64'}}
// expected-note @-2 {{prior use here}}
ostrel.port.write %p, %v : !ostrel.portref<in i32>

// -----

%x = "test.value"() : () -> i32
// expected-error @+1 {{'ostrel.port.read' op operand #0 must be , but got 'i32'}}
%r = "ostrel.port.read"(%x) : (i32) -> i32

// -----

%p = "test.port"() : () -> !ostrel.portref<in i32>
// expected-error @+1 {{'ostrel.port.read' op failed to verify that the inner type of the lhs portref type dictates the rhs type}}
%r = "ostrel.port.read"(%p) : (!ostrel.portref<in i32>) -> i64

// -----

%x = "test.value"() : () -> i32
// expected-error @+1 {{'ostrel.port.write' op operand #0 must be , but got 'i32'}}
"ostrel.port.write"(%x, %x) : (i32, i32) -> ()

// -----

%p = "test.port"() : () -> !ostrel.portref<in i32>
%v = "test.value"() : () -> i64
// expected-error @+1 {{'ostrel.port.write' op failed to verify that the inner type of the lhs portref type dictates the rhs type}}
"ostrel.port.write"(%p, %v) : (!ostrel.portref<in i32>, i64) -> ()

// -----

%p = "test.port"() : () -> !ostrel.portref<in i32>
// expected-error @+1 {{'ostrel.port.write' op expected 2 operands, but found 1}}
"ostrel.port.write"(%p) : (!ostrel.portref<in i32>) -> ()

//===----------------------------------------------------------------------===//
// Ports
//===----------------------------------------------------------------------===//

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.port.input' op expects parent op to be one of 'ostrel.class, ostrel.container'}}
  %a = ostrel.port.input sym @a : i32
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    "test.region"() ({
      // expected-error @+1 {{'ostrel.port.output' op expects parent op to be one of 'ostrel.class, ostrel.container'}}
      %a = ostrel.port.output sym @a : i32
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // Only the first failure is reported: `type` is missing too.
    // expected-error @+1 {{'ostrel.port.input' op requires attribute 'inner_sym'}}
    %a = "ostrel.port.input"() : () -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.port.input' op requires attribute 'type'}}
    %a = "ostrel.port.input"() <{inner_sym = #brell.inner_sym<@a>}> : () -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.port.input' op attribute 'inner_sym' failed to satisfy constraint: Inner symbol definition}}
    %a = ostrel.port.input sym @a : i32 {inner_sym = "a"}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.port.output' op attribute 'type' failed to satisfy constraint: type attribute of any non-token type}}
    %a = ostrel.port.output sym @a : i32 {type = 5}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.port.input' op attribute 'name' failed to satisfy constraint: string attribute}}
    %a = ostrel.port.input sym @a : i32 {name = 5}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.port.input' op result #0 must be , but got 'i32'}}
    %a = "ostrel.port.input"() <{inner_sym = #brell.inner_sym<@a>, type = i32}> : () -> i32
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.port.input' op does not support per-field inner symbols}}
    %a = ostrel.port.input sym [<@a, 0, public>, <@b, 1, public>] : i32
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.port.input' op port type cannot be a scope reference}}
    %a = ostrel.port.input sym @a : !ostrel.scoperef
  }
}

// -----

ostrel.design @top {
  ostrel.container sym @A {
    // expected-error @+1 {{'ostrel.port.output' op port type cannot be a scope reference}}
    %a = ostrel.port.output sym @a : !ostrel.scoperef<@top::@A>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // The port's own check comes before the inferred-type check.
    // expected-error @+1 {{'ostrel.port.input' op port type cannot be a scope reference}}
    %a = "ostrel.port.input"() <{inner_sym = #brell.inner_sym<@a>, type = !ostrel.scoperef}> : () -> !ostrel.portref<out i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+2 {{'ostrel.port.input' op inferred type(s) '!ostrel.portref<in i32>' are incompatible with return type(s) of operation '!ostrel.portref<out i32>'}}
    // expected-error @+1 {{'ostrel.port.input' op failed to infer returned types}}
    %a = "ostrel.port.input"() <{inner_sym = #brell.inner_sym<@a>, type = i32}> : () -> !ostrel.portref<out i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+2 {{'ostrel.port.output' op inferred type(s) '!ostrel.portref<out i32>' are incompatible with return type(s) of operation '!ostrel.portref<out i64>'}}
    // expected-error @+1 {{'ostrel.port.output' op failed to infer returned types}}
    %a = "ostrel.port.output"() <{inner_sym = #brell.inner_sym<@a>, type = i32}> : () -> !ostrel.portref<out i64>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{expected 'sym'}}
    %a = ostrel.port.input "a" @a : i32
  }
}

//===----------------------------------------------------------------------===//
// Wires
//===----------------------------------------------------------------------===//

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.wire.input' op expects parent op to be one of 'ostrel.class, ostrel.container'}}
  %w, %w.out = ostrel.wire.input @w : i32
}

// -----

%v = "test.value"() : () -> i32
// expected-error @+1 {{'ostrel.wire.output' op expects parent op to be one of 'ostrel.class, ostrel.container'}}
%o = ostrel.wire.output @o, %v : i32

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.wire.input' op requires attribute 'inner_sym'}}
    %w:2 = "ostrel.wire.input"() : () -> (!ostrel.portref<in i32>, i32)
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.wire.input' op attribute 'inner_sym' failed to satisfy constraint: Inner symbol definition}}
    %w, %w.out = ostrel.wire.input @w : i32 {inner_sym = 1}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.wire.input' op attribute 'name' failed to satisfy constraint: string attribute}}
    %w, %w.out = ostrel.wire.input @w : i32 {name = 1}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.wire.input' op result #0 must be , but got 'i32'}}
    %w:2 = "ostrel.wire.input"() <{inner_sym = #brell.inner_sym<@w>}> : () -> (i32, i32)
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.wire.input' op failed to verify that the rhs type dictates the inner type of the rhs portref type}}
    %w:2 = "ostrel.wire.input"() <{inner_sym = #brell.inner_sym<@w>}> : () -> (!ostrel.portref<out i32>, i32)
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.wire.input' op expected 2 results}}
    %w = "ostrel.wire.input"() <{inner_sym = #brell.inner_sym<@w>}> : () -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.wire.input' op does not support per-field inner symbols}}
    %w, %w.out = ostrel.wire.input [<@w, 0, public>, <@x, 1, public>] : i32
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %v = "test.value"() : () -> i32
    // expected-error @+1 {{'ostrel.wire.output' op requires attribute 'inner_sym'}}
    %o = "ostrel.wire.output"(%v) : (i32) -> !ostrel.portref<out i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %v = "test.value"() : () -> i32
    // expected-error @+1 {{'ostrel.wire.output' op attribute 'name' failed to satisfy constraint: string attribute}}
    %o = ostrel.wire.output @o, %v : i32 {name = @n}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %v = "test.value"() : () -> i32
    // expected-error @+1 {{'ostrel.wire.output' op result #0 must be , but got 'i32'}}
    %o = "ostrel.wire.output"(%v) <{inner_sym = #brell.inner_sym<@o>}> : (i32) -> i32
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %v = "test.value"() : () -> i32
    // The relation is checked before the inferred type, which is the same.
    // expected-error @+1 {{'ostrel.wire.output' op failed to verify that the rhs type dictates the inner type of the rhs portref type}}
    %o = "ostrel.wire.output"(%v) <{inner_sym = #brell.inner_sym<@o>}> : (i32) -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-note @+1 {{prior use here}}
    %v = "test.value"() : () -> i32
    // expected-error @+1 {{use of value '%v' expects different type than prior uses: 'i64' vs 'i32'}}
    %o = ostrel.wire.output @o, %v : i64
  }
}

//===----------------------------------------------------------------------===//
// Port access
//===----------------------------------------------------------------------===//

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %s = "test.scope"() : () -> !ostrel.scoperef
    // expected-error @+1 {{invalid kind of attribute specified}}
    %p = ostrel.get_port %s, @a::@b : !ostrel.scoperef -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %s = "test.scope"() : () -> !ostrel.scoperef
    // expected-error @+1 {{'ostrel.get_port' op attribute 'portSymbol' failed to satisfy constraint: flat symbol reference attribute}}
    %p = ostrel.get_port %s, @a : !ostrel.scoperef -> !ostrel.portref<in i32> {portSymbol = "a"}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %s = "test.scope"() : () -> !ostrel.scoperef
    // expected-error @+1 {{'ostrel.get_port' op requires attribute 'portSymbol'}}
    %p = "ostrel.get_port"(%s) : (!ostrel.scoperef) -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %s = "test.port"() : () -> !ostrel.portref<in i32>
    // expected-error @+1 {{'ostrel.get_port' op operand #0 must be , but got '!ostrel.portref<in i32>'}}
    %p = ostrel.get_port %s, @a : !ostrel.portref<in i32> -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %s = "test.scope"() : () -> !ostrel.scoperef
    // expected-error @+1 {{'ostrel.get_port' op result #0 must be , but got 'i32'}}
    %p = ostrel.get_port %s, @a : !ostrel.scoperef -> i32
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Adder {
    %in = ostrel.port.input sym @in : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    // expected-error @+1 {{'ostrel.get_port' op port '@out2' does not exist in @Adder}}
    %p = ostrel.get_port %a, @out2 : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Adder {
    %inner = ostrel.instance @inner, <@top::@Leaf>
  }
  ostrel.class sym @Leaf {}
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    // An instance is no port.
    // expected-error @+1 {{'ostrel.get_port' op port '@inner' does not exist in @Adder}}
    %p = ostrel.get_port %a, @inner : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Adder {
    ostrel.var @acc : memref<i32>
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    // A variable is no port.
    // expected-error @+1 {{'ostrel.get_port' op port '@acc' does not exist in @Adder}}
    %p = ostrel.get_port %a, @acc : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Adder {
    ostrel.container sym @Nested {
      %deep = ostrel.port.input sym @deep : i32
    }
  }
  ostrel.class sym @Other {
    %x = ostrel.port.input sym @x : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    // A port nested deeper than the unit's body is not found.
    // expected-error @+1 {{'ostrel.get_port' op port '@deep' does not exist in @Adder}}
    %p = ostrel.get_port %a, @deep : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Adder {}
  ostrel.class sym @Other {
    %x = ostrel.port.input sym @x : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    // A port of another unit is not found.
    // expected-error @+1 {{'ostrel.get_port' op port '@x' does not exist in @Adder}}
    %p = ostrel.get_port %a, @x : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @User {
  ^bb0(%s: !ostrel.scoperef<@top::@Missing>):
    // A scope that does not exist.
    // expected-error @+1 {{'ostrel.get_port' op port '@x' does not exist in @Missing}}
    %p = ostrel.get_port %s, @x : !ostrel.scoperef<@top::@Missing> -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @User {
  ^bb0(%s: !ostrel.scoperef<@top::@x>):
    %x = ostrel.port.input sym @x : i32
    // A scope reference naming something that is no scope.
    // expected-error @+1 {{'ostrel.get_port' op port '@x' does not exist in @x}}
    %p = ostrel.get_port %s, @x : !ostrel.scoperef<@top::@x> -> !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Adder {
    %in = ostrel.port.input sym @in : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    // expected-error @+1 {{'ostrel.get_port' op symbol '@in' refers to a port of type 'i32', but this op has type 'i64'}}
    %p = ostrel.get_port %a, @in : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i64>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Wires {
    %w, %w.out = ostrel.wire.input @w : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Wires>
    // A wire's port type is its reference type, not the data type.
    // expected-error @+1 {{'ostrel.get_port' op symbol '@w' refers to a port of type '!ostrel.portref<in i32>', but this op has type 'i32'}}
    %p = ostrel.get_port %a, @w : !ostrel.scoperef<@top::@Wires> -> !ostrel.portref<in i32>
  }
}

//===----------------------------------------------------------------------===//
// Variables
//===----------------------------------------------------------------------===//

// -----

// expected-error @+1 {{'ostrel.var' op requires attribute 'inner_sym'}}
"ostrel.var"() <{type = memref<i32>}> : () -> ()

// -----

// expected-error @+1 {{'ostrel.var' op requires attribute 'type'}}
"ostrel.var"() <{inner_sym = #brell.inner_sym<@v>}> : () -> ()

// -----

// expected-error @+1 {{'ostrel.var' op attribute 'inner_sym' failed to satisfy constraint: Inner symbol definition}}
ostrel.var @v : memref<i32> {inner_sym = @v}

// -----

// expected-error @+1 {{'ostrel.var' op attribute 'type' failed to satisfy constraint: any memref type}}
ostrel.var @v : i32

// -----

// expected-error @+1 {{'ostrel.var' op does not support per-field inner symbols}}
ostrel.var [<@v, 0, public>, <@w, 1, public>] : memref<i32>

// -----

%s = "test.scope"() : () -> !ostrel.scoperef
// expected-error @+1 {{'ostrel.get_var' op requires attribute 'varName'}}
%v = "ostrel.get_var"(%s) : (!ostrel.scoperef) -> memref<i32>

// -----

%s = "test.scope"() : () -> !ostrel.scoperef
// expected-error @+1 {{'ostrel.get_var' op attribute 'varName' failed to satisfy constraint: flat symbol reference attribute}}
%v = ostrel.get_var %s, @v {varName = "v"} : !ostrel.scoperef -> memref<i32>

// -----

%s = "test.port"() : () -> !ostrel.portref<in i32>
// expected-error @+1 {{'ostrel.get_var' op operand #0 must be , but got '!ostrel.portref<in i32>'}}
%v = ostrel.get_var %s, @v : !ostrel.portref<in i32> -> memref<i32>

// -----

%s = "test.scope"() : () -> !ostrel.scoperef
// expected-error @+1 {{'ostrel.get_var' op result #0 must be memref of any non-token type values, but got 'i32'}}
%v = "ostrel.get_var"(%s) <{varName = @v}> : (!ostrel.scoperef) -> i32

// -----

%s = "test.scope"() : () -> !ostrel.scoperef
// expected-error @+1 {{invalid kind of type specified}}
%v = ostrel.get_var %s, @v : !ostrel.scoperef -> i32

// -----

ostrel.design @top {
  ostrel.class sym @Acc {
    ostrel.var @count : memref<i32>
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Acc>
    // expected-error @+1 {{'ostrel.get_var' op variable '@missing' does not exist in @Acc}}
    %v = ostrel.get_var %a, @missing : !ostrel.scoperef<@top::@Acc> -> memref<i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Acc {
    %p = ostrel.port.input sym @p : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Acc>
    // A port is no variable.
    // expected-error @+1 {{'ostrel.get_var' op variable '@p' does not exist in @Acc}}
    %v = ostrel.get_var %a, @p : !ostrel.scoperef<@top::@Acc> -> memref<i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Acc {
    "test.region"() ({
      ostrel.var @deep : memref<i32>
    }) : () -> ()
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Acc>
    // Only direct children of the scope's body are found.
    // expected-error @+1 {{'ostrel.get_var' op variable '@deep' does not exist in @Acc}}
    %v = ostrel.get_var %a, @deep : !ostrel.scoperef<@top::@Acc> -> memref<i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @User {
  ^bb0(%s: !ostrel.scoperef):
    // expected-error @+1 {{'ostrel.get_var' op variable '@v' cannot be found through an opaque scope reference}}
    %v = ostrel.get_var %s, @v : !ostrel.scoperef -> memref<i32>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @Acc {
    ostrel.var @count : memref<i32>
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Acc>
    // expected-error @+1 {{'ostrel.get_var' op dereferenced type ('memref<i64>') must match variable type ('memref<i32>')}}
    %v = ostrel.get_var %a, @count : !ostrel.scoperef<@top::@Acc> -> memref<i64>
  }
}
