func.func @f(%x: i32) {
  ostrel.sblock.isolated() {
    "test.use"(%x) : (i32) -> ()
  }
  return
}
