ostrel.design @empty {}
ostrel.design @extra attributes {foo = 1 : i32} {}
ostrel.design @private_design attributes {sym_name = "private_design"} {}
