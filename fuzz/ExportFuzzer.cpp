//===- ExportFuzzer.cpp - Fuzz target for the Verilog export --------------===//
//
// Parses the input as IR text and, when it verifies, exports it to Verilog.
// The export must not crash, must write nothing when it fails, and must
// write the same text when run twice on the same module. Inputs start from
// the text seeds, which hold every export test.
//
//===----------------------------------------------------------------------===//

#include "FuzzCommon.h"

#include "ostrel/Target/ExportVerilog.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Parser/Parser.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdio>
#include <cstdlib>

using namespace mlir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > vantric::ostrel::fuzz::kMaxInputSize)
    return 0;
  llvm::StringRef input(reinterpret_cast<const char *>(data), size);
  MLIRContext context(vantric::ostrel::fuzz::getRegistry(),
                      MLIRContext::Threading::DISABLED);
  ScopedDiagnosticHandler quiet(&context,
                                [](Diagnostic &) { return success(); });
  // The lexer reads the byte past the end, which must be a NUL: copy the
  // input into a string, which has one.
  std::string text = input.str();
  OwningOpRef<ModuleOp> module = parseSourceString<ModuleOp>(text, &context);
  if (!module)
    return 0;

  std::string first;
  llvm::raw_string_ostream firstStream(first);
  bool exported =
      succeeded(vantric::ostrel::exportVerilog(*module, firstStream));
  if (!exported && !first.empty()) {
    fprintf(stderr, "the export failed but wrote %zu bytes\n", first.size());
    abort();
  }
  if (!exported)
    return 0;
  std::string second;
  llvm::raw_string_ostream secondStream(second);
  if (failed(vantric::ostrel::exportVerilog(*module, secondStream)) ||
      first != second) {
    fprintf(stderr, "a second export of the same module differs\n");
    abort();
  }
  return 0;
}
