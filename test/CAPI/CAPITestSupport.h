/*===- CAPITestSupport.h - What the C API test programs share -----*- C -*-===*\
|*                                                                            *|
|* EXPECT stops the program at a failed condition, naming it; str makes a     *|
|* string reference of a C string; printToStdout is a callback of MLIR's      *|
|* printers that writes to standard output.                                   *|
|*                                                                            *|
\*===----------------------------------------------------------------------===*/

#ifndef OSTREL_TEST_CAPI_CAPITESTSUPPORT_H
#define OSTREL_TEST_CAPI_CAPITESTSUPPORT_H

#include "mlir-c/Support.h"

#include <stdio.h>
#include <stdlib.h>

#define EXPECT(cond)                                                           \
  do {                                                                         \
    if (!(cond)) {                                                             \
      fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #cond);      \
      exit(1);                                                                 \
    }                                                                          \
  } while (0)

static inline MlirStringRef str(const char *text) {
  return mlirStringRefCreateFromCString(text);
}

static inline void printToStdout(MlirStringRef text, void *userData) {
  (void)userData;
  fwrite(text.data, 1, text.length, stdout);
}

#endif // OSTREL_TEST_CAPI_CAPITESTSUPPORT_H
