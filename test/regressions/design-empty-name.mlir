// A design whose symbol name is empty verifies, but it prints as
// `ostrel.design @<<INVALID EMPTY SYMBOL>>`, which does not read back.
// Found by ostrel-mutate-fuzzer. Expected to fail until the design rejects
// the empty name or prints it readably.
// XFAIL: *
// RUN: %ostrel-opt-plain %s | %ostrel-opt-plain

"ostrel.design"() <{sym_name = ""}> ({
^bb0:
}) : () -> ()
