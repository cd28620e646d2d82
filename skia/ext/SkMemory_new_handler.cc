// Skia's heap hooks: the throwing forms end the process when memory runs
// out, the others report failure to Skia.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/allocator/allocator_shim.h"
#include "skia/include/core/SkTypes.h"

void sk_abort_no_print() {
  abort();
}

void sk_out_of_memory() {
  SkDebugf_FileLine(__FILE__, 36, false, "%s:%d: fatal error: \"%s\"\n",
                    __FILE__, 36, "assert(!\"sk_out_of_memory\")");
  abort();
}

void* sk_realloc_throw(void* pointer, size_t size) {
  void* result = realloc(pointer, size);
  if (!result && size)
    sk_out_of_memory();
  return result;
}

void sk_free(void* pointer) {
  if (pointer)
    free(pointer);
}

void* sk_malloc_throw(size_t size) {
  void* result = malloc(size);
  if (!result && size)
    sk_out_of_memory();
  // Fresh blocks are filled so that reads of uninitialised memory show.
  if (result)
    memset(result, 0x42, size);
  return result;
}

void* sk_malloc_flags(size_t size, unsigned flags) {
  if (flags & SK_MALLOC_THROW)
    return sk_malloc_throw(size);
  void* result = nullptr;
  if (!base::UncheckedMalloc(size, &result))
    return nullptr;
  if (result)
    memset(result, 0x47, size);
  return result;
}

void* sk_calloc_throw(size_t size) {
  void* result = calloc(size, 1);
  if (!result && size)
    sk_out_of_memory();
  return result;
}

void* sk_calloc(size_t size) {
  void* result = nullptr;
  if (!base::UncheckedCalloc(size, 1, &result))
    return nullptr;
  return result;
}
