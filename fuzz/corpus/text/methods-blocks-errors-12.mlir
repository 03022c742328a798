func.func @f(%x: i32) {
  ostrel.sblock(%a : i32 = %x) attributes {maxThreads = 4 : i32} {
  }
  return
}
