// A faulty option of a project pass is one line naming the pass's flag and
// the option, at no location, with exit status 1 and nothing on standard
// output; given in a textual pipeline, MLIR's parser adds the pipeline it
// failed to build. A pass nested where it cannot run is named by its flag.

// RUN: not ostrel-opt %s --ostrel-print-hierarchy=rankdir=XY 2>&1 > %t.out \
// RUN:   | FileCheck %s --check-prefix=RANKDIR --match-full-lines
// RUN: count 0 < %t.out
// RUN: not ostrel-opt %s --pass-pipeline='builtin.module(ostrel-print-hierarchy{rankdir=XY})' \
// RUN:   2>&1 > %t.out | FileCheck %s --check-prefix=RANKDIR
// RUN: count 0 < %t.out
// RUN: not ostrel-opt %s --ostrel-print-hierarchy=depth=-5 2>&1 > %t.out \
// RUN:   | FileCheck %s --check-prefix=DEPTH --match-full-lines
// RUN: count 0 < %t.out
// RUN: not ostrel-opt %s --ostrel-print-hierarchy=root=Nope 2>&1 > %t.out \
// RUN:   | FileCheck %s --check-prefix=ROOT --match-full-lines
// RUN: count 0 < %t.out
// RUN: not ostrel-opt %s --ostrel-check=checks=path-steps,bogus 2>&1 > %t.out \
// RUN:   | FileCheck %s --check-prefix=CHECKS --match-full-lines
// RUN: count 0 < %t.out
// RUN: not ostrel-opt %s --pass-pipeline='builtin.module(ostrel.design(ostrel-check))' \
// RUN:   2>&1 > %t.out | FileCheck %s --check-prefix=NEST-CHECK
// RUN: count 0 < %t.out
// RUN: not ostrel-opt %s --pass-pipeline='builtin.module(ostrel.design(ostrel-remove-unused))' \
// RUN:   2>&1 > %t.out | FileCheck %s --check-prefix=NEST-REMOVE
// RUN: count 0 < %t.out

// RANKDIR:      error: --ostrel-print-hierarchy: rankdir must be TB or LR, not 'XY'
// RANKDIR-NOT:  {{[0-9]+:[0-9]+}}

// DEPTH:        error: --ostrel-print-hierarchy: depth must be at least 1, not -5
// DEPTH-EMPTY:

// ROOT:         error: --ostrel-print-hierarchy: no class or container is named @Nope
// ROOT-EMPTY:

// CHECKS:       error: --ostrel-check: unknown check 'bogus'; the checks are:
// CHECKS-NEXT:    instantiation-cycles: units that instantiate themselves, directly or not
// CHECKS-NEXT:    path-steps: {{.+}}
// CHECKS-NEXT:    call-signatures: {{.+}}
// CHECKS-NEXT:    multiple-drivers: {{.+}}
// CHECKS-NEXT:    undriven-outputs: {{.+}}
// CHECKS-NEXT:    unused-units: {{.+}}

// NEST-CHECK:   error: Can't add pass 'ostrel-check' restricted to 'builtin.module' on a PassManager intended to run on 'ostrel.design', did you intend to nest?
// NEST-REMOVE:  error: Can't add pass 'ostrel-remove-unused' restricted to 'builtin.module'

ostrel.design @top {
  ostrel.class sym @A {}
}

// The check names are listed in the help of `checks`.
// RUN: ostrel-opt --help | FileCheck %s --check-prefix=HELP
// HELP: --checks=<string> {{.*}}instantiation-cycles, path-steps, call-signatures, multiple-drivers, undriven-outputs, unused-units
