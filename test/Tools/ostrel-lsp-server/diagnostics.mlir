// RUN: %python %S/Inputs/lsp-session.py ostrel-lsp-server %S/Inputs/valid.mlir %s \
// RUN:   | FileCheck %s

// One session: the server answers the handshake, publishes no diagnostics
// for a well-formed document using every dialect of the project, publishes
// the verifier's diagnostic for this document with the dialect's own text at
// the faulty operation, and shuts down cleanly.

// CHECK:      initialized: {{.*}}definitionProvider
// CHECK-NEXT: document: valid.mlir
// CHECK-NEXT: diagnostics: 0
// CHECK-NEXT: document: diagnostics.mlir
// CHECK-NEXT: diagnostics: 1
// CHECK-NEXT: [[@LINE+5]]:10: error: 'ostrel.instance' op '#brell.inner_ref<@top::@Missing>' does not exist
// CHECK-NEXT: shutdown: ok
// CHECK-NEXT: exit status: 0
ostrel.design @top {
  ostrel.class sym @A {
    %b = ostrel.instance @b, <@top::@Missing>
  }
}
