func.func @f(%x: !tamb.value<i32>) {
  %0 = ostrel.sblock.tamb(%a : !tamb.value<i32> = %x) -> !tamb.value<i32> {
    ostrel.sblock.return %x : !tamb.value<i32>
  }
  return
}
