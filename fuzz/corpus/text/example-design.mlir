ostrel.design @top {
}
