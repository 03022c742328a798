func.func @f(%x: i32) {
  ostrel.sblock.isolated(%a : i32 = %x) attributes {maxThreads = -3 : i64} {
  }
  return
}
