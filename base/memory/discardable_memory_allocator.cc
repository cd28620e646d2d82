/*
 * Keeps the one process-wide allocator pointer, unowned, with checks on its use.
 */
#include "base/memory/discardable_memory_allocator.h"

#include "base/logging.h"

namespace base {

namespace {

DiscardableMemoryAllocator* g_allocator = nullptr;

}  // namespace

// static
void DiscardableMemoryAllocator::SetInstance(DiscardableMemoryAllocator* allocator) {
  // Null passes in either state, so uninstalling twice is allowed.
  DCHECK(!allocator || !g_allocator);
  g_allocator = allocator;
}

// static
DiscardableMemoryAllocator* DiscardableMemoryAllocator::GetInstance() {
  DCHECK(g_allocator);
  return g_allocator;
}

}  // namespace base
