func.func @f() {
  ostrel.sblock() {
    ostrel.return
  }
  return
}
