func.func @f(%x: !tamb.value<i32>) {
  %0 = ostrel.sblock.tamb(%a : !tamb.value<i32> = %x) -> i32 {
    ostrel.sblock.return %a : i32
  }
  return
}
