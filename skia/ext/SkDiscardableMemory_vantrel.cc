/*
 * Forwards Skia's lock, data and unlock calls to a block from the process-wide allocator.
 */
#include "skia/ext/SkDiscardableMemory_vantrel.h"

#include <utility>

#include "base/logging.h"
#include "base/memory/discardable_memory_allocator.h"

SkDiscardableMemoryVantrel::SkDiscardableMemoryVantrel(
    std::unique_ptr<base::DiscardableMemory> memory)
    : discardable_(std::move(memory)) {}

SkDiscardableMemoryVantrel::~SkDiscardableMemoryVantrel() = default;

// On false the old contents are gone and must be rebuilt.
bool SkDiscardableMemoryVantrel::lock() {
  return discardable_->Lock();
}

void* SkDiscardableMemoryVantrel::data() {
  return discardable_->data();
}

void SkDiscardableMemoryVantrel::unlock() {
  discardable_->Unlock();
}

// The block arrives already locked, so the caller, who owns the result, can write to data() at
// once and unlock() later.
SkDiscardableMemory* SkDiscardableMemory::Create(size_t bytes) {
  base::DiscardableMemoryAllocator* allocator =
      base::DiscardableMemoryAllocator::GetInstance();
  CHECK(allocator);
  return new SkDiscardableMemoryVantrel(
      allocator->AllocateLockedDiscardableMemory(bytes));
}
