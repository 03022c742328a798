func.func @f(%x: i32) {
  %0 = ostrel.sblock(%a : i32 = %x) -> i32 {
  }
  return
}
