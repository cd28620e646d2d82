#ifndef BASE_MEMORY_ALIGNED_MEMORY_H_
#define BASE_MEMORY_ALIGNED_MEMORY_H_

#include <stddef.h>
#include <stdlib.h>

namespace base {

// Heap blocks with a power-of-two alignment that is a multiple of the
// pointer size. Failure to allocate ends the process. Free with AlignedFree.
void* AlignedAlloc(size_t size, size_t alignment);

inline void AlignedFree(void* ptr) {
  free(ptr);
}

// For std::unique_ptr<T, base::AlignedFreeDeleter> owning an AlignedAlloc block.
struct AlignedFreeDeleter {
  inline void operator()(void* ptr) const { AlignedFree(ptr); }
};

}  // namespace base

#endif  // BASE_MEMORY_ALIGNED_MEMORY_H_
