#include "base/memory/aligned_memory.h"

#include <stdint.h>
#include <stdlib.h>

#include "base/logging.h"

namespace base {

void* AlignedAlloc(size_t size, size_t alignment) {
  DCHECK_GT(size, 0U);
  DCHECK_EQ(alignment & (alignment - 1), 0U);
  DCHECK_EQ(alignment % sizeof(void*), 0U);
  void* ptr = nullptr;
  if (posix_memalign(&ptr, alignment, size))
    ptr = nullptr;
  // Callers never check for null: failing here beats a crash far away.
  if (!ptr) {
    LOG(ERROR) << "If you crashed here, your aligned allocation is incorrect: "
               << "size=" << size << ", alignment=" << alignment;
    CHECK(false);
  }
  DCHECK_EQ(reinterpret_cast<uintptr_t>(ptr) & (alignment - 1), 0U);
  return ptr;
}

}  // namespace base
