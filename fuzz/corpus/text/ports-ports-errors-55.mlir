ostrel.var [<@v, 0, public>, <@w, 1, public>] : memref<i32>
