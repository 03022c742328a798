func.func @f(%x: i32, %y: i32) {
  "ostrel.sblock"(%x, %y) ({
  ^bb0(%a: i32):
    ostrel.sblock.return
  }) : (i32, i32) -> ()
  return
}
