#ifndef BASE_MEMORY_FREE_DELETER_H_
#define BASE_MEMORY_FREE_DELETER_H_

#include <stdlib.h>

namespace base {

// For std::unique_ptr<T, base::FreeDeleter> owning a malloc'ed block.
struct FreeDeleter {
  inline void operator()(void* ptr) const { free(ptr); }
};

}  // namespace base

#endif  // BASE_MEMORY_FREE_DELETER_H_
