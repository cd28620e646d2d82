#include "base/memory/thread_block_cache.h"

#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <vector>

#include "base/logging.h"
#include "base/synchronization/lock.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define BASE_THREAD_BLOCK_CACHE_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BASE_THREAD_BLOCK_CACHE_OFF 1
#endif

namespace base {

#if !defined(BASE_THREAD_BLOCK_CACHE_OFF)
namespace {

// Blocks of 128 bytes to 8 KiB, by powers of two; larger ones are the
// allocator's.
constexpr size_t kSmallestClassShift = 7;
constexpr size_t kNumClasses = 7;
// What a cache holds, per class: blocks its thread freed and blocks other
// threads gave back to it alike. 256 KiB, but never fewer than 64 blocks,
// so that a burst of the largest between two threads can have two batches
// on their way back while the writer uses what it keeps, and still reuse
// them. At most 2 MiB a thread, idle or ended: six classes of 256 KiB and
// 512 KiB of 8 KiB blocks.
constexpr size_t kMaxCachedBytesPerClass = 256 * 1024;
constexpr size_t kMinCachedBlocksPerClass = 64;

constexpr size_t ClassSize(size_t size_class) {
  return size_t{1} << (kSmallestClassShift + size_class);
}

constexpr size_t MaxKept(size_t size_class) {
  return std::max(kMaxCachedBytesPerClass / ClassSize(size_class), kMinCachedBlocksPerClass);
}

// The same by class, read on every free rather than worked out.
struct MaxKeptTable {
  size_t of[kNumClasses];
};
constexpr MaxKeptTable MakeMaxKeptTable() {
  MaxKeptTable table = {};
  for (size_t size_class = 0; size_class < kNumClasses; ++size_class)
    table.of[size_class] = MaxKept(size_class);
  return table;
}
constexpr MaxKeptTable kMaxKept = MakeMaxKeptTable();

// Blocks a thread frees for another are given back in batches of 32, half
// the smallest limit: the owner, which takes them up once it runs out,
// still has room for the next batch while it uses one, and the two threads
// meet on the class's line once per 32 blocks.
constexpr size_t kReturnBatch = 32;
static_assert(2 * kReturnBatch <= kMinCachedBlocksPerClass, "two batches fit every class");

class ThreadCache;

struct alignas(kCachedBlockAlignment) BlockHeader {
  // Null for a block of the allocator's own.
  ThreadCache* owner;
  BlockHeader* next;
  uint32_t size_class;
  // What was asked for a block of the allocator's own.
  size_t size;
};
static_assert(sizeof(BlockHeader) % kCachedBlockAlignment == 0 &&
                  alignof(std::max_align_t) % kCachedBlockAlignment == 0,
              "a header after malloc's start keeps blocks aligned");

// What describes a batch of blocks given back together; it lives in the
// first block's bytes, which are free while the block is.
struct ReturnedBatch {
  BlockHeader* next_batch;
  BlockHeader* last;
  size_t count;
};
static_assert(sizeof(ReturnedBatch) <= ClassSize(0), "fits the smallest block");

ReturnedBatch* BatchOf(BlockHeader* first) {
  return reinterpret_cast<ReturnedBatch*>(first + 1);
}

// The blocks one thread made. Other threads give blocks back to it in
// counted batches, on a list per class; the thread takes them up when its
// own run out. What it keeps and what waits given back share the per-class
// limit: a thread that stays idle, or has ended, holds no more than that
// whatever other threads free of its blocks.
//
// The counts keep that limit without a lock. Only the owner writes its
// kept count; others add to a class's returned count before the blocks go
// on its list, so a block given back is counted from before it is there.
// Taking up a batch, the owner raises its kept count and only then lowers the
// returned count, with release; a giving-back thread reads the returned
// count with acquire and the kept count after it, so once it sees the lower
// count it sees the higher one too, and the sum it takes for what the cache
// holds is never below it. (The owner's own free racing a give-back can
// still pass the limit by a batch for a while; neither builds up.)
class ThreadCache {
 public:
  void* Allocate(size_t size_class) {
    Kept& kept = classes_[size_class].kept;
    BlockHeader* block = kept.head;
    if (__builtin_expect(!block, 0))
      return AllocateAfterTakingUp(size_class);
    kept.head = block->next;
    kept.count.store(kept.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    return block + 1;
  }

  // On the owning thread.
  void Keep(BlockHeader* block) {
    const size_t size_class = block->size_class;
    PerClass& of = classes_[size_class];
    const size_t num_free = of.kept.count.load(std::memory_order_relaxed);
    if (__builtin_expect(
            num_free + of.returned.count.load(std::memory_order_relaxed) >= kMaxKept.of[size_class],
            0)) {
      free(block);
      return;
    }
    block->next = of.kept.head;
    of.kept.head = block;
    of.kept.count.store(num_free + 1, std::memory_order_relaxed);
  }

  // On any other thread: |count| blocks of one class, chained from |first|
  // to |last|. What does not fit the limit goes back to the allocator here.
  void Return(BlockHeader* first, BlockHeader* last, size_t count) {
    const size_t size_class = first->size_class;
    Returned& to = classes_[size_class].returned;
    // Acquire, then the kept count: the order the class comment relies on.
    size_t returned = to.count.load(std::memory_order_acquire);
    size_t room;
    do {
      const size_t held =
          classes_[size_class].kept.count.load(std::memory_order_relaxed) + returned;
      room = std::min(count, held < MaxKept(size_class) ? MaxKept(size_class) - held : 0);
    } while (room && !to.count.compare_exchange_weak(returned, returned + room,
                                                     std::memory_order_relaxed,
                                                     std::memory_order_acquire));
    for (; count > room; --count) {
      BlockHeader* next = first->next;
      free(first);
      first = next;
    }
    if (!count)
      return;
    last->next = nullptr;
    ReturnedBatch* batch = new (BatchOf(first)) ReturnedBatch{nullptr, last, count};
    BlockHeader* next = to.head.load(std::memory_order_relaxed);
    do {
      batch->next_batch = next;
    } while (!to.head.compare_exchange_weak(next, first, std::memory_order_release,
                                            std::memory_order_relaxed));
  }

  // The bytes of |size|'s class it keeps, and those given back to it it has
  // not taken up yet.
  size_t CachedBytes(size_t size_class) const {
    return (classes_[size_class].kept.count.load(std::memory_order_relaxed) +
            classes_[size_class].returned.count.load(std::memory_order_relaxed)) *
           ClassSize(size_class);
  }

 private:
  // Out of line: the common allocation is a pop from the kept list.
  __attribute__((noinline)) void* AllocateAfterTakingUp(size_t size_class) {
    TakeUpReturned(size_class);
    Kept& kept = classes_[size_class].kept;
    BlockHeader* block = kept.head;
    if (block) {
      kept.head = block->next;
      kept.count.store(kept.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    } else {
      block = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + ClassSize(size_class)));
      CHECK(block);
      block->owner = this;
      block->size_class = static_cast<uint32_t>(size_class);
    }
    return block + 1;
  }

  // Each batch counts as kept before it stops counting as given back, so
  // that other threads never see the room it takes as free.
  void TakeUpReturned(size_t size_class) {
    Kept& own = classes_[size_class].kept;
    Returned& from = classes_[size_class].returned;
    BlockHeader* first = from.head.exchange(nullptr, std::memory_order_acquire);
    while (first) {
      const ReturnedBatch batch = *BatchOf(first);
      const size_t num_free = own.count.load(std::memory_order_relaxed);
      // The batch was let in under the limit; only this thread's own frees
      // since then can have taken its room.
      size_t room = num_free < MaxKept(size_class) ? MaxKept(size_class) - num_free : 0;
      size_t kept = 0;
      if (batch.count <= room) {
        // Whole, without a walk over blocks the freeing thread touched last:
        // allocations reach them one at a time, among other work.
        batch.last->next = own.head;
        own.head = first;
        kept = batch.count;
      } else {
        for (BlockHeader* block = first; block;) {
          BlockHeader* next = block->next;
          if (kept < room) {
            block->next = own.head;
            own.head = block;
            ++kept;
          } else {
            free(block);
          }
          block = next;
        }
      }
      own.count.store(num_free + kept, std::memory_order_relaxed);
      from.count.fetch_sub(batch.count, std::memory_order_release);
      first = batch.next_batch;
    }
  }

  // What the owner keeps of a class, list and count.
  struct Kept {
    BlockHeader* head = nullptr;
    // Written by the owner alone; other threads read it to know the room
    // left.
    std::atomic<size_t> count{0};
  };
  // What other threads gave back of a class and the owner has not taken
  // up yet.
  struct Returned {
    std::atomic<BlockHeader*> head{nullptr};
    // The blocks on |head|'s list, counted before they go on it.
    std::atomic<size_t> count{0};
  };
  // A class's four fields on a line of the class's own. A thread giving
  // back a batch must read the owner's count, which changes on every
  // allocation, so it takes that line whatever it does; with the given-back
  // list on it too, a batch moves one line to the giving thread and back,
  // rather than two, and neither thread's work on one class takes another
  // class's line from the other.
  struct alignas(64) PerClass {
    Kept kept;
    Returned returned;
  };
  PerClass classes_[kNumClasses];
};

// A thread that ends leaves its cache to the next thread that starts: what
// other threads give back to it later is not lost, and caches stay as many
// as threads ever ran at once.
class CachePool {
 public:
  ThreadCache* Take() {
    AutoLock lock(lock_);
    if (idle_.empty())
      return new ThreadCache;
    ThreadCache* cache = idle_.back();
    idle_.pop_back();
    return cache;
  }

  void Leave(ThreadCache* cache) {
    AutoLock lock(lock_);
    idle_.push_back(cache);
  }

  size_t CachedBytes(size_t size_class) {
    AutoLock lock(lock_);
    size_t bytes = 0;
    for (const ThreadCache* cache : idle_)
      bytes += cache->CachedBytes(size_class);
    return bytes;
  }

 private:
  Lock lock_;
  std::vector<ThreadCache*> idle_;
};

CachePool& Pool() {
  static CachePool* pool = new CachePool;
  return *pool;
}

// Blocks of one class this thread freed for another thread, given back
// together so that the two threads meet on the list once per batch rather
// than once per block.
struct PendingReturn {
  void Add(BlockHeader* block) {
    if (block->owner != owner)
      Flush();
    block->next = first;
    first = block;
    if (!last) {
      last = block;
      owner = block->owner;
    }
    if (++count == kReturnBatch)
      Flush();
  }

  void Flush() {
    if (first)
      owner->Return(first, last, count);
    owner = nullptr;
    first = last = nullptr;
    count = 0;
  }

  ThreadCache* owner = nullptr;
  BlockHeader* first = nullptr;
  BlockHeader* last = nullptr;
  size_t count = 0;
};

// What a thread uses on every allocation and free. Constant-initialised and
// trivially destroyed, so that reaching it takes no initialisation check;
// CacheReleaser does the work at the thread's end.
struct CacheHolder {
  void AddReturn(BlockHeader* block) {
    returns[block->size_class].Add(block);
    has_returns = true;
  }

  __attribute__((noinline)) void FlushReturns() {
    for (PendingReturn& pending : returns)
      pending.Flush();
    has_returns = false;
    allocations_since_return = 0;
  }

  // On each allocation of this thread's own: once it has made a batch's
  // worth of blocks since it began to hold others', it gives those back.
  void OnAllocate() {
    if (__builtin_expect(has_returns, 0) &&
        ++allocations_since_return >= kReturnBatch) {
      FlushReturns();
    }
  }

  ThreadCache* cache = nullptr;
  bool gone = false;
  // CacheReleaser is reached for this thread.
  bool releaser_armed = false;
  // Some of |returns| may hold blocks.
  bool has_returns = false;
  size_t allocations_since_return = 0;
  PendingReturn returns[kNumClasses];
};

thread_local CacheHolder t_cache;

// Gives the thread's blocks for others back and leaves its cache to the
// pool when the thread ends. Reached first when the thread takes a cache or
// holds blocks to give back, which registers its destructor.
struct CacheReleaser {
  ~CacheReleaser() {
    CacheHolder& holder = t_cache;
    holder.FlushReturns();
    if (holder.cache)
      Pool().Leave(holder.cache);
    holder.cache = nullptr;
    holder.gone = true;
  }
  bool armed = false;
};

thread_local CacheReleaser t_releaser;

// Null once the thread is ending.
__attribute__((noinline)) ThreadCache* TakeCache() {
  CacheHolder& holder = t_cache;
  if (!holder.cache && !holder.gone) {
    t_releaser.armed = holder.releaser_armed = true;
    holder.cache = Pool().Take();
  }
  return holder.cache;
}

ThreadCache* CurrentCache() {
  ThreadCache* cache = t_cache.cache;
  return cache ? cache : TakeCache();
}

// What glibc's malloc takes for |size| bytes: a size word before them, all
// rounded up to 16 bytes, and never less than its smallest chunk.
constexpr size_t MallocFootprint(size_t size) {
  return std::max<size_t>(32, (size + sizeof(size_t) + 15) & ~size_t{15});
}

constexpr size_t ClassFor(size_t size) {
  return size <= ClassSize(0)
             ? 0
             : static_cast<size_t>(64 - __builtin_clzll(static_cast<unsigned long long>(size - 1))) -
                   kSmallestClassShift;
}
static_assert(ClassFor(0) == 0 && ClassFor(128) == 0 && ClassFor(129) == 1 &&
                  ClassFor(8192) == kNumClasses - 1 && ClassFor(8193) == kNumClasses,
              "classes are powers of two from 128 bytes");

__attribute__((noinline)) void* AllocateUncached(size_t size) {
  CHECK_LE(size, SIZE_MAX - sizeof(BlockHeader));
  BlockHeader* block = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + size));
  CHECK(block) << "out of memory for a " << size << "-byte block";
  block->owner = nullptr;
  block->size_class = kNumClasses;
  block->size = size;
  return block + 1;
}

__attribute__((noinline)) void FreeElsewhere(BlockHeader* block) {
  ThreadCache* owner = block->owner;
  if (!owner) {
    free(block);
    return;
  }
  CacheHolder& holder = t_cache;
  if (holder.gone) {
    owner->Return(block, block, 1);
    return;
  }
  // A thread that only frees gives back what it holds when it ends too.
  if (__builtin_expect(!holder.releaser_armed, 0))
    t_releaser.armed = holder.releaser_armed = true;
  holder.AddReturn(block);
}

}  // namespace
#endif  // !defined(BASE_THREAD_BLOCK_CACHE_OFF)

void* AllocateCachedBlock(size_t size) {
#if defined(BASE_THREAD_BLOCK_CACHE_OFF)
  // The sanitizers see every block's own life. Their malloc need not
  // promise the alignment, so it is asked for.
  void* memory = nullptr;
  CHECK_EQ(0, posix_memalign(&memory, kCachedBlockAlignment, size ? size : 1));
  return memory;
#else
  const size_t size_class = ClassFor(size);
  if (size_class < kNumClasses) {
    if (ThreadCache* cache = CurrentCache()) {
      // A thread that makes blocks as well as frees others' gives those back
      // while it goes on, not only when it ends; in batches still, so that a
      // reader making a block of its own per read does not meet the writer
      // on its list once a block.
      t_cache.OnAllocate();
      return cache->Allocate(size_class);
    }
  }
  return AllocateUncached(size);
#endif
}

void FreeCachedBlock(void* memory) {
  if (!memory)
    return;
#if defined(BASE_THREAD_BLOCK_CACHE_OFF)
  free(memory);
#else
  BlockHeader* block = static_cast<BlockHeader*>(memory) - 1;
  ThreadCache* owner = block->owner;
  if (owner && owner == t_cache.cache)
    owner->Keep(block);
  else
    FreeElsewhere(block);
#endif
}

size_t CachedBlockFootprint(const void* memory) {
#if defined(BASE_THREAD_BLOCK_CACHE_OFF)
  return malloc_usable_size(const_cast<void*>(memory)) + sizeof(size_t);
#else
  const BlockHeader* block = static_cast<const BlockHeader*>(memory) - 1;
  return MallocFootprint(sizeof(BlockHeader) + (block->size_class < kNumClasses
                                                    ? ClassSize(block->size_class)
                                                    : block->size));
#endif
}

bool CachedBlockBytesForTesting(size_t size, size_t* bytes) {
#if defined(BASE_THREAD_BLOCK_CACHE_OFF)
  (void)size;
  (void)bytes;
  return false;
#else
  const size_t size_class = ClassFor(size);
  ThreadCache* cache = CurrentCache();
  *bytes = size_class < kNumClasses && cache ? cache->CachedBytes(size_class) : 0;
  return true;
#endif
}

bool PooledCachedBlockBytesForTesting(size_t size, size_t* bytes) {
#if defined(BASE_THREAD_BLOCK_CACHE_OFF)
  (void)size;
  (void)bytes;
  return false;
#else
  const size_t size_class = ClassFor(size);
  *bytes = size_class < kNumClasses ? Pool().CachedBytes(size_class) : 0;
  return true;
#endif
}

}  // namespace base
