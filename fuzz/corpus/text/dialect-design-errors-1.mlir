ostrel.design d {}
