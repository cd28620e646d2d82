#ifndef BASE_MEMORY_DISCARDABLE_MEMORY_ALLOCATOR_H_
#define BASE_MEMORY_DISCARDABLE_MEMORY_ALLOCATOR_H_

#include <stddef.h>

#include <memory>

namespace base {

class DiscardableMemory;

// The process-wide factory of discardable memory. One instance is installed
// at start-up, before other threads ask for it; the pointer has no lock.
class DiscardableMemoryAllocator {
 public:
  // The installed allocator; asking when none is installed is an error.
  static DiscardableMemoryAllocator* GetInstance();

  // Installs |allocator| (not owned), or uninstalls with null. Installing
  // over another allocator is an error.
  static void SetInstance(DiscardableMemoryAllocator* allocator);

  virtual std::unique_ptr<DiscardableMemory> AllocateLockedDiscardableMemory(size_t size) = 0;

 protected:
  virtual ~DiscardableMemoryAllocator() {}
};

}  // namespace base

#endif  // BASE_MEMORY_DISCARDABLE_MEMORY_ALLOCATOR_H_
