func.func @f(%x: !tamb.value<i32>) {
  "ostrel.sblock.tamb"(%x) ({
  ^bb0(%a: i64):
    ostrel.sblock.return
  }) : (!tamb.value<i32>) -> ()
  return
}
