func.func @f(%x: !tamb.value<i32>) {
  "ostrel.sblock.tamb"(%x) ({
    ostrel.sblock.return
  }) : (!tamb.value<i32>) -> ()
  return
}
