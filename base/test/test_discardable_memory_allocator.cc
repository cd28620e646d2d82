/*
 * Hands out heap blocks that lose their contents at each unlock, so each relock sends callers down
 * their path for purged memory.
 */
#include "base/test/test_discardable_memory_allocator.h"

#include <string.h>

#include "base/logging.h"
#include "base/memory/discardable_memory.h"

namespace base {
namespace {

class DiscardableMemoryImpl : public DiscardableMemory {
 public:
  explicit DiscardableMemoryImpl(size_t size) : data_(new uint8_t[size]), size_(size) {}

  // DiscardableMemory:
  bool Lock() override {
    DCHECK(!is_locked_);
    // The false below reports lost contents, not a failed lock: data() works again, and an
    // Unlock() must come before the next Lock().
    is_locked_ = true;
    // The contents are always gone.
    return false;
  }

  void Unlock() override {
    DCHECK(is_locked_);
    is_locked_ = false;
    // Make users that ignore Lock()'s result see their data gone.
    memset(data_.get(), 0, size_);
  }

  void* data() const override {
    DCHECK(is_locked_);
    return data_.get();
  }

  trace_event::MemoryAllocatorDump* CreateMemoryAllocatorDump(
      const char* /*name*/,
      trace_event::ProcessMemoryDump* /*pmd*/) const override {
    return nullptr;
  }

 private:
  // Blocks start out locked, so the first call may be data() or Unlock() but not Lock().
  bool is_locked_ = true;
  std::unique_ptr<uint8_t[]> data_;
  size_t size_;
};

}  // namespace

std::unique_ptr<DiscardableMemory> TestDiscardableMemoryAllocator::AllocateLockedDiscardableMemory(
    size_t size) {
  return std::unique_ptr<DiscardableMemory>(new DiscardableMemoryImpl(size));
}

}  // namespace base
