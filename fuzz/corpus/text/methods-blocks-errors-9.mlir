func.func @f(%x: i32, %b: i1) {
  %0 = ostrel.sblock(%a : i32 = %x) -> i32 {
    ostrel.sblock.return %b : i1
  }
  return
}
