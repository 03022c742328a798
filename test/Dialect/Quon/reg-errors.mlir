// RUN: ostrel-opt %s --split-input-file --verify-diagnostics

func.func @data_not_integer(%d: f32, %clk: !quon.clock) {
  // expected-error @+1 {{'quon.reg' op operand #0 must be signless integer, but got 'f32'}}
  %q = "quon.reg"(%d, %clk) <{operandSegmentSizes = array<i32: 1, 1, 0, 0>}> : (f32, !quon.clock) -> f32
  return
}

// -----

func.func @data_signed(%d: si8, %clk: !quon.clock) {
  // expected-error @+1 {{'quon.reg' op operand #0 must be signless integer, but got 'si8'}}
  %q = "quon.reg"(%d, %clk) <{operandSegmentSizes = array<i32: 1, 1, 0, 0>}> : (si8, !quon.clock) -> si8
  return
}

// -----

func.func @clock_not_clock(%d: i8, %clk: i1) {
  // expected-error @+1 {{'quon.reg' op operand #1 must be A type for clock-carrying wires, but got 'i1'}}
  %q = "quon.reg"(%d, %clk) <{operandSegmentSizes = array<i32: 1, 1, 0, 0>}> : (i8, i1) -> i8
  return
}

// -----

func.func @reset_not_i1(%d: i8, %clk: !quon.clock, %rst: i2, %init: i8) {
  // expected-error @+1 {{'quon.reg' op operand #2 must be 1-bit signless integer, but got 'i2'}}
  %q = "quon.reg"(%d, %clk, %rst, %init) <{operandSegmentSizes = array<i32: 1, 1, 1, 1>}> : (i8, !quon.clock, i2, i8) -> i8
  return
}

// -----

func.func @result_differs(%d: i8, %clk: !quon.clock) {
  // expected-error @+1 {{'quon.reg' op failed to verify that all of {d, q} have same type}}
  %q = "quon.reg"(%d, %clk) <{operandSegmentSizes = array<i32: 1, 1, 0, 0>}> : (i8, !quon.clock) -> i9
  return
}

// -----

func.func @init_differs(%d: i8, %clk: !quon.clock, %rst: i1, %init: i16) {
  // expected-error @+1 {{'quon.reg' op failed to verify that the register type is the type of the initial value}}
  %q = "quon.reg"(%d, %clk, %rst, %init) <{operandSegmentSizes = array<i32: 1, 1, 1, 1>}> : (i8, !quon.clock, i1, i16) -> i8
  return
}

// -----

func.func @reset_without_init(%d: i8, %clk: !quon.clock, %rst: i1) {
  // expected-error @+1 {{'quon.reg' op expects a reset and an initial value together}}
  %q = "quon.reg"(%d, %clk, %rst) <{operandSegmentSizes = array<i32: 1, 1, 1, 0>}> : (i8, !quon.clock, i1) -> i8
  return
}

// -----

func.func @name_not_string(%d: i8, %clk: !quon.clock) {
  // expected-error @+1 {{'quon.reg' op attribute 'name' failed to satisfy constraint: string attribute}}
  %q = quon.reg %d, %clk {name = 3} : i8
  return
}

// -----

// expected-note @+1 {{prior use here}}
func.func @custom_form_clock_type(%d: i8, %clk: i1) {
  // expected-error @+1 {{use of value '%clk' expects different type than prior uses: '!quon.clock' vs 'i1'}}
  %q = quon.reg %d, %clk : i8
  return
}

// -----

// An asynchronous reset value is taken between clock edges: it must be a
// constant, not a value computed in the cycle.
func.func @async_init_not_constant(%d: i8, %clk: !quon.clock, %rst: i1, %init: i8) {
  // expected-error @+1 {{'quon.reg' op asynchronous reset value of a register must be a constant}}
  %q = quon.reg %d, %clk reset async %rst, %init : i8
  return
}

// -----

func.func @async_init_computed(%d: i8, %clk: !quon.clock, %rst: i1) {
  %one = arith.constant 1 : i8
  %two = arith.addi %one, %one : i8
  // expected-error @+1 {{asynchronous reset value of a register must be a constant}}
  %q = quon.reg %d, %clk reset async %rst, %two : i8
  return
}

// -----

func.func @async_reset_not_i1(%d: i8, %clk: !quon.clock, %rst: i8) {
  %c = arith.constant 0 : i8
  // expected-error @+1 {{'quon.reg' op operand #2 must be 1-bit signless integer, but got 'i8'}}
  %q = "quon.reg"(%d, %clk, %rst, %c) <{asyncReset, operandSegmentSizes = array<i32: 1, 1, 1, 1>}> : (i8, !quon.clock, i8, i8) -> i8
  return
}

// -----

func.func @async_init_differs(%d: i8, %clk: !quon.clock, %rst: i1) {
  %c = arith.constant 0 : i4
  // expected-error @+1 {{'quon.reg' op failed to verify that the register type is the type of the initial value}}
  %q = "quon.reg"(%d, %clk, %rst, %c) <{asyncReset, operandSegmentSizes = array<i32: 1, 1, 1, 1>}> : (i8, !quon.clock, i1, i4) -> i8
  return
}

// -----

func.func @async_without_reset(%d: i8, %clk: !quon.clock) {
  // expected-error @+1 {{'quon.reg' op expects an asynchronous reset to have a reset signal and an initial value}}
  %q = "quon.reg"(%d, %clk) <{asyncReset, operandSegmentSizes = array<i32: 1, 1, 0, 0>}> : (i8, !quon.clock) -> i8
  return
}
