//===- BytecodeFuzzer.cpp - Fuzz target for the bytecode reader -----------===//
//
// Reads the input as MLIR bytecode, verifies it and, when it is valid,
// round-trips it (see FuzzCommon.h). Input without the bytecode magic number
// is skipped, so the search stays inside the reader.
//
//===----------------------------------------------------------------------===//

#include "FuzzCommon.h"

#include "mlir/Bytecode/BytecodeReader.h"

#include "llvm/Support/MemoryBufferRef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  llvm::StringRef input(reinterpret_cast<const char *>(data), size);
  if (!mlir::isBytecode(llvm::MemoryBufferRef(input, "input")))
    return 0;
  vantric::ostrel::fuzz::checkInput(input);
  return 0;
}
