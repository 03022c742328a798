// A design that other designs reach only through inner references is used:
// `--symbol-dce` keeps it, whichever kind of reference names it (an
// instance's target, a path step's type, a call's callee, a method's
// signature, a type in a discardable attribute), also through a chain of
// private designs. Only the design nothing names goes. It used to delete
// them all and leave the references dangling.
// RUN: ostrel-opt %s --symbol-dce | FileCheck %s --implicit-check-not=@unused

// CHECK: ostrel.design @inst attributes {sym_visibility = "private"}
// CHECK: ostrel.design @chain attributes {sym_visibility = "private"}
// CHECK: ostrel.design @path attributes {sym_visibility = "private"}
// CHECK: ostrel.design @callee attributes {sym_visibility = "private"}
// CHECK: ostrel.design @sig attributes {sym_visibility = "private"}
// CHECK: ostrel.design @attr attributes {sym_visibility = "private"}
// CHECK: ostrel.design @top {

ostrel.design @inst attributes {sym_visibility = "private"} {
  ostrel.class sym @A {
    %c = ostrel.instance @c, <@chain::@C>
  }
}
ostrel.design @chain attributes {sym_visibility = "private"} {
  ostrel.class sym @C {
  }
}
ostrel.design @path attributes {sym_visibility = "private"} {
  ostrel.class sym @P {
  }
}
ostrel.design @callee attributes {sym_visibility = "private"} {
  ostrel.class sym @K {
    ostrel.method @m(%x: i32) -> i32 {
      ostrel.return %x : i32
    }
  }
}
ostrel.design @sig attributes {sym_visibility = "private"} {
  ostrel.class sym @S {
  }
}
ostrel.design @attr attributes {sym_visibility = "private"} {
  ostrel.class sym @X {
  }
}
ostrel.design @unused attributes {sym_visibility = "private"} {
  ostrel.class sym @U {
  }
}
ostrel.design @top {
  ostrel.class sym @Top attributes {note = !ostrel.scoperef<@attr::@X>} {
    %a = ostrel.instance @a, <@inst::@A>
    %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>,
                      #ostrel.step<child, @p : !ostrel.scoperef<@path::@P>>]
    ostrel.method @run(%s: !ostrel.scoperef<@sig::@S>, %x: i32) -> i32 {
      %r = ostrel.call <@callee::@m>(%x) : (i32) -> i32
      ostrel.return %r : i32
    }
  }
}
