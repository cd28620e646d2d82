#include "base/callback_internal.h"

#include <stdint.h>

#include <atomic>
#include <mutex>
#include <new>
#include <type_traits>

#include "base/compiler_specific.h"
#include "base/logging.h"

namespace base {
namespace internal {

namespace {

#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)

using FreeBlock = BindStateFreeBlock;
constexpr size_t kGranule = BindStateThreadBlocks::kGranule;
constexpr size_t kNumClasses = BindStateThreadBlocks::kNumClasses;
// What a thread keeps per class: a burst of a thousand small tasks.
constexpr size_t kMaxKeptBytesPerClass = 64 * 1024;

constexpr size_t ClassSize(size_t size_class) {
  return (size_class + 1) * kGranule;
}

// The most blocks kept per class, looked up rather than divided for.
struct KeptLimits {
  constexpr KeptLimits() : counts() {
    for (size_t i = 0; i < kNumClasses; ++i)
      counts[i] = static_cast<uint32_t>(kMaxKeptBytesPerClass / ClassSize(i));
  }
  uint32_t counts[kNumClasses];
};
constexpr KeptLimits kKeptLimits;

// Gives the thread's blocks back to the allocator when it ends.
struct ThreadBlocksCleanup {
  ~ThreadBlocksCleanup() {
    BindStateThreadBlocks& blocks = g_bind_state_blocks;
    for (size_t i = 0; i < kNumClasses; ++i) {
      while (FreeBlock* block = blocks.heads[i]) {
        blocks.heads[i] = block->next;
        ::operator delete(block);
      }
      // Full for good: states freed later in the thread's exit go back to
      // the allocator.
      blocks.room[i] = 0;
    }
    blocks.gone = true;
  }
  bool touched = false;
};

thread_local ThreadBlocksCleanup t_cleanup;

void RegisterCleanup(BindStateThreadBlocks* blocks) {
  // Reaching the object registers its destructor.
  t_cleanup.touched = true;
  blocks->cleanup_registered = true;
  // Nothing is kept before: every list is empty.
  for (size_t i = 0; i < kNumClasses; ++i)
    blocks->room[i] = kKeptLimits.counts[i];
}

// Whole lists of blocks that threads could not keep, for threads that run
// out. States made on one thread and freed on another thus come back to
// their maker a list at a time, not through the allocator's shared arena,
// whose lock both threads would otherwise take for every state.
struct Depot {
  static constexpr uint32_t kMaxLists = 4;

  std::mutex lock;
  // Read without the lock first: most threads that run out find none.
  std::atomic<uint32_t> num_lists{0};
  FreeBlock* lists[kMaxLists] = {};
  uint32_t counts[kMaxLists] = {};
};
// Never destroyed: states may be freed while the process exits.
static_assert(std::is_trivially_destructible<Depot>::value, "outlives every thread");
Depot g_depots[kNumClasses];

// Returns the list taken, or null, setting `*count` to its length.
FreeBlock* TakeList(size_t size_class, uint32_t* count) {
  Depot& depot = g_depots[size_class];
  if (depot.num_lists.load(std::memory_order_relaxed) == 0)
    return nullptr;
  std::lock_guard<std::mutex> hold(depot.lock);
  uint32_t num_lists = depot.num_lists.load(std::memory_order_relaxed);
  if (num_lists == 0)
    return nullptr;
  --num_lists;
  depot.num_lists.store(num_lists, std::memory_order_relaxed);
  *count = depot.counts[num_lists];
  return depot.lists[num_lists];
}

// Returns false, keeping nothing, when the depot is full.
bool GiveList(size_t size_class, FreeBlock* list, uint32_t count) {
  Depot& depot = g_depots[size_class];
  // A full depot stays so while threads only free: spare them the lock.
  if (depot.num_lists.load(std::memory_order_relaxed) == Depot::kMaxLists)
    return false;
  std::lock_guard<std::mutex> hold(depot.lock);
  const uint32_t num_lists = depot.num_lists.load(std::memory_order_relaxed);
  if (num_lists == Depot::kMaxLists)
    return false;
  depot.lists[num_lists] = list;
  depot.counts[num_lists] = count;
  depot.num_lists.store(num_lists + 1, std::memory_order_relaxed);
  return true;
}

#endif  // !defined(BASE_BIND_STATE_MEMORY_UNCACHED)

}  // namespace

#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
__thread BindStateThreadBlocks g_bind_state_blocks;
#endif

// The thread's list of the class is empty.
void* AllocateBindStateMemoryFromElsewhere(size_t size) {
#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
  const size_t size_class = (size - 1) / kGranule;
  if (size_class < kNumClasses) {
    BindStateThreadBlocks* blocks = &g_bind_state_blocks;
    if (!blocks->cleanup_registered)
      RegisterCleanup(blocks);
    // Not once the thread's blocks are gone: nothing would free the list.
    uint32_t count = 0;
    FreeBlock* block = blocks->gone ? nullptr : TakeList(size_class, &count);
    if (!block) {
      // The class's whole size, so that any thread may keep it once freed.
      return ::operator new(ClassSize(size_class));
    }
    blocks->heads[size_class] = block->next;
    blocks->room[size_class] = kKeptLimits.counts[size_class] - count + 1;
    return block;
  }
#endif
  return ::operator new(size);
}

// The thread's list of the class is full, or its clean-up is not yet
// registered, or has run.
void FreeBindStateMemoryElsewhere(void* memory, size_t size) {
#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
  const size_t size_class = (size - 1) / kGranule;
  if (size_class < kNumClasses) {
    BindStateThreadBlocks* blocks = &g_bind_state_blocks;
    FreeBlock* block = static_cast<FreeBlock*>(memory);
    if (!blocks->cleanup_registered) {
      RegisterCleanup(blocks);
      block->next = blocks->heads[size_class];
      blocks->heads[size_class] = block;
      --blocks->room[size_class];
      return;
    }
    if (!blocks->gone &&
        GiveList(size_class, blocks->heads[size_class], kKeptLimits.counts[size_class])) {
      block->next = nullptr;
      blocks->heads[size_class] = block;
      blocks->room[size_class] = kKeptLimits.counts[size_class] - 1;
      return;
    }
    // Made with its class's size, not the one asked for.
  }
#else
  // Every block is the allocator's own, whatever its size.
  ALLOW_UNUSED_LOCAL(size);
#endif
  ::operator delete(memory);
}

void CallbackBase<CopyMode::MoveOnly>::Reset() {
  // Empty the holder before the state goes, so that code run by the bound
  // arguments' destructors sees a null callback.
  scoped_refptr<BindStateBase> doomed;
  doomed.swap(bind_state_);
}

bool CallbackBase<CopyMode::MoveOnly>::IsCancelled() const {
  DCHECK(bind_state_);
  return bind_state_->IsCancelled();
}

bool CallbackBase<CopyMode::MoveOnly>::EqualsInternal(const CallbackBase& other) const {
  return bind_state_ == other.bind_state_;
}

}  // namespace internal
}  // namespace base
