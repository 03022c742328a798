func.func @f(%x: i32) {
  ostrel.sblock.tamb(%a : i32 = %x) {
  }
  return
}
