ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%a: i32) attributes {arg_attrs = [1]} {
      ostrel.return
    }
  }
}
