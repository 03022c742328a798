ostrel.design @top {
  ostrel.class sym @A {
    %p = ostrel.instance @inst, <@top::@A>
    ostrel.method @f() {
      ostrel.call <@top::@inst>() : () -> ()
      ostrel.return
    }
  }
}
