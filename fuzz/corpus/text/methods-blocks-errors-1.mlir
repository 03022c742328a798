func.func @f(%x: i32) {
  "ostrel.sblock.isolated"(%x) ({
  ^bb0(%a: i64):
    ostrel.sblock.return
  }) : (i32) -> ()
  return
}
