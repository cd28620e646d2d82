#include "tether/edk/system/message_memory.h"

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

#include "base/logging.h"
#include "base/synchronization/lock.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TETHER_MESSAGE_MEMORY_UNCACHED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TETHER_MESSAGE_MEMORY_UNCACHED 1
#endif

namespace tether {
namespace edk {

namespace {

// Blocks of 128 bytes to 8 KiB, by powers of two; larger ones are the
// allocator's.
constexpr size_t kSmallestClassShift = 7;
constexpr size_t kNumClasses = 7;
// What a thread keeps of its own blocks, per class.
constexpr size_t kMaxCachedBytesPerClass = 256 * 1024;

constexpr size_t ClassSize(size_t size_class) {
  return size_t{1} << (kSmallestClassShift + size_class);
}

class ThreadCache;

struct alignas(16) BlockHeader {
  // Null for a block of the allocator's own.
  ThreadCache* owner;
  BlockHeader* next;
  uint32_t size_class;
};
static_assert(sizeof(BlockHeader) % 16 == 0, "blocks stay 16-byte aligned");

// The blocks one thread made. Other threads give blocks back through
// |returned_|; the thread takes them all at once when it runs out.
class ThreadCache {
 public:
  void* Allocate(size_t size_class) {
    BlockHeader* block = free_[size_class];
    if (!block) {
      // Not counted: the count only bounds what this thread keeps of its
      // own frees.
      block = returned_[size_class].exchange(nullptr, std::memory_order_acquire);
      num_free_[size_class] = 0;
    }
    if (block) {
      free_[size_class] = block->next;
      if (num_free_[size_class])
        --num_free_[size_class];
    } else {
      block = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + ClassSize(size_class)));
      CHECK(block);
      block->owner = this;
      block->size_class = static_cast<uint32_t>(size_class);
    }
    return block + 1;
  }

  // On the owning thread.
  void Keep(BlockHeader* block) {
    const size_t size_class = block->size_class;
    if (num_free_[size_class] * ClassSize(size_class) >= kMaxCachedBytesPerClass) {
      free(block);
      return;
    }
    block->next = free_[size_class];
    free_[size_class] = block;
    ++num_free_[size_class];
  }

  // On any other thread: the chain from |first| to |last|, of one class.
  void Return(BlockHeader* first, BlockHeader* last) {
    std::atomic<BlockHeader*>& head = returned_[first->size_class];
    BlockHeader* next = head.load(std::memory_order_relaxed);
    do {
      last->next = next;
    } while (!head.compare_exchange_weak(next, first, std::memory_order_release,
                                         std::memory_order_relaxed));
  }

 private:
  BlockHeader* free_[kNumClasses] = {};
  size_t num_free_[kNumClasses] = {};
  std::atomic<BlockHeader*> returned_[kNumClasses] = {};
};

// A thread that ends leaves its cache to the next thread that starts: what
// other threads give back to it later is not lost, and caches stay as many
// as threads ever ran at once.
class CachePool {
 public:
  ThreadCache* Take() {
    base::AutoLock lock(lock_);
    if (idle_.empty())
      return new ThreadCache;
    ThreadCache* cache = idle_.back();
    idle_.pop_back();
    return cache;
  }

  void Leave(ThreadCache* cache) {
    base::AutoLock lock(lock_);
    idle_.push_back(cache);
  }

 private:
  base::Lock lock_;
  std::vector<ThreadCache*> idle_;
};

CachePool& Pool() {
  static CachePool* pool = new CachePool;
  return *pool;
}

// Blocks of one class this thread freed for another thread, given back
// together so that the two threads meet on the list once per batch rather
// than once per message.
struct PendingReturn {
  static constexpr size_t kBatch = 32;

  void Add(BlockHeader* block) {
    if (block->owner != owner)
      Flush();
    block->next = first;
    first = block;
    if (!last) {
      last = block;
      owner = block->owner;
    }
    if (++count == kBatch)
      Flush();
  }

  void Flush() {
    if (first)
      owner->Return(first, last);
    owner = nullptr;
    first = last = nullptr;
    count = 0;
  }

  ThreadCache* owner = nullptr;
  BlockHeader* first = nullptr;
  BlockHeader* last = nullptr;
  size_t count = 0;
};

struct CacheHolder {
  ~CacheHolder() {
    for (PendingReturn& pending : returns)
      pending.Flush();
    if (cache)
      Pool().Leave(cache);
    cache = nullptr;
    gone = true;
  }
  ThreadCache* cache = nullptr;
  bool gone = false;
  PendingReturn returns[kNumClasses];
};

thread_local CacheHolder t_cache;

// Null once the thread is ending.
ThreadCache* CurrentCache() {
  CacheHolder& holder = t_cache;
  if (!holder.cache && !holder.gone)
    holder.cache = Pool().Take();
  return holder.cache;
}

size_t ClassFor(size_t size) {
  size_t size_class = 0;
  while (size_class < kNumClasses && ClassSize(size_class) < size)
    ++size_class;
  return size_class;
}

}  // namespace

void* AllocateMessageMemory(size_t size) {
#if defined(TETHER_MESSAGE_MEMORY_UNCACHED)
  // The sanitizers see every block's own life.
  void* memory = malloc(size);
  CHECK(memory);
  return memory;
#else
  const size_t size_class = ClassFor(size);
  ThreadCache* cache = size_class < kNumClasses ? CurrentCache() : nullptr;
  if (cache)
    return cache->Allocate(size_class);
  CHECK_LE(size, SIZE_MAX - sizeof(BlockHeader));
  BlockHeader* block = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + size));
  CHECK(block);
  block->owner = nullptr;
  block->size_class = kNumClasses;
  return block + 1;
#endif
}

void FreeMessageMemory(void* memory) {
  if (!memory)
    return;
#if defined(TETHER_MESSAGE_MEMORY_UNCACHED)
  free(memory);
#else
  BlockHeader* block = static_cast<BlockHeader*>(memory) - 1;
  ThreadCache* owner = block->owner;
  if (!owner) {
    free(block);
    return;
  }
  CacheHolder& holder = t_cache;
  if (owner == holder.cache)
    owner->Keep(block);
  else if (holder.gone)
    owner->Return(block, block);
  else
    holder.returns[block->size_class].Add(block);
#endif
}

}  // namespace edk
}  // namespace tether
