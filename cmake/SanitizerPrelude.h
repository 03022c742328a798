/*===- SanitizerPrelude.h - Included ahead of every sanitized source -------===*
 *
 * The LLVM and MLIR libraries this project links against are not built with
 * AddressSanitizer. Their headers poison and unpoison allocator memory by hand
 * when the including source is instrumented, so an instrumented copy of an
 * inline allocator function (which poisons a fresh slab) and an
 * uninstrumented one (which hands out memory without unpoisoning it) would
 * disagree about the same slab. Turn the manual calls into no-ops so that all
 * copies agree; compiler instrumentation is unaffected.
 *
 *===----------------------------------------------------------------------===*/

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#undef ASAN_POISON_MEMORY_REGION
#undef ASAN_UNPOISON_MEMORY_REGION
#define __asan_poison_memory_region(p, size) ((void)(p), (void)(size))
#define __asan_unpoison_memory_region(p, size) ((void)(p), (void)(size))
#define ASAN_POISON_MEMORY_REGION(p, size) ((void)(p), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(p, size) ((void)(p), (void)(size))
#endif
#endif
