// The graph goes to the file given by `output`; the IR passes through
// unchanged.
// RUN: ostrel-opt %s --ostrel-print-hierarchy=output=%t.dot | FileCheck %s --check-prefix=IR
// RUN: FileCheck %s --check-prefix=DOT --input-file=%t.dot

// A file that cannot be opened is an error.
// RUN: not ostrel-opt %s --ostrel-print-hierarchy=output=%t.missing/graph.dot 2>&1 \
// RUN:   | FileCheck %s --check-prefix=ERROR

// IR:      ostrel.design @top {
// IR-NEXT:   ostrel.class sym @A {
// IR-NEXT:   }
// IR-NEXT:   ostrel.class sym @B {
// IR-NEXT:     %a = ostrel.instance @a, <@top::@A>
// IR-NEXT:   }
// IR-NEXT: }

// DOT: "top::B" -> "top::A" [label="a"];

// ERROR: error: cannot open output file '{{.*}}.missing/graph.dot'
ostrel.design @top {
  ostrel.class sym @A {}
  ostrel.class sym @B {
    %a = ostrel.instance @a, <@top::@A>
  }
}
