func.func @f(%x: i32) {
  ostrel.sblock(%a : i32 = %x) attributes {maxThreads = 0 : i64} {
  }
  return
}
