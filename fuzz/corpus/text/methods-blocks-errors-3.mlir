func.func @f(%x: i32) {
  "ostrel.sblock.tamb"(%x) ({
  ^bb0(%a: i32):
    ostrel.sblock.return
  }) : (i32) -> ()
  return
}
