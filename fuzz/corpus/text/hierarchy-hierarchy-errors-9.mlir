ostrel.design @top {
  ostrel.class sym [<@A, 0, public>, <@B, 1, public>] {}
}
