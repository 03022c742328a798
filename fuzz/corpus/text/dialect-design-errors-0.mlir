ostrel.design @d attributes {sym_name = 5} {}
