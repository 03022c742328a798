//===- TextFuzzer.cpp - Fuzz target for the textual IR path ---------------===//
//
// Parses the input as IR text, verifies it (each operation, then the inner
// references of every design) and, when it is valid, prints it, reads the
// print back and compares (see FuzzCommon.h).
//
//===----------------------------------------------------------------------===//

#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  vantric::ostrel::fuzz::checkInput(
      llvm::StringRef(reinterpret_cast<const char *>(data), size));
  return 0;
}
