#include "base/callback_internal.h"

#include <stdint.h>

#include <atomic>
#include <mutex>
#include <new>
#include <type_traits>

#include "base/compiler_specific.h"
#include "base/logging.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define BASE_BIND_STATE_MEMORY_UNCACHED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BASE_BIND_STATE_MEMORY_UNCACHED 1
#endif

namespace base {
namespace internal {

namespace {

bool ReturnFalse(const BindStateBase*) {
  return false;
}

#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)

// Blocks of 16 to 128 bytes, in steps of 16; larger states are the
// allocator's.
constexpr size_t kGranule = 16;
constexpr size_t kNumClasses = 8;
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

struct FreeBlock {
  FreeBlock* next;
};

// The blocks freed on this thread and not yet taken up again. Trivially
// destructible, so that reaching it costs no test of a guard: the slower
// paths register the thread's clean-up before the first block is kept.
struct ThreadBlocks {
  FreeBlock* heads[kNumClasses];
  uint32_t counts[kNumClasses];
  bool cleanup_registered;
};

thread_local ThreadBlocks t_blocks;

// Gives the thread's blocks back to the allocator when it ends.
struct ThreadBlocksCleanup {
  ~ThreadBlocksCleanup() {
    ThreadBlocks& blocks = t_blocks;
    for (size_t i = 0; i < kNumClasses; ++i) {
      while (FreeBlock* block = blocks.heads[i]) {
        blocks.heads[i] = block->next;
        ::operator delete(block);
      }
      // Full for good: states freed later in the thread's exit go back to
      // the allocator.
      blocks.counts[i] = UINT32_MAX;
    }
  }
  bool touched = false;
};

thread_local ThreadBlocksCleanup t_cleanup;

void RegisterCleanup(ThreadBlocks* blocks) {
  // Reaching the object registers its destructor.
  t_cleanup.touched = true;
  blocks->cleanup_registered = true;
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
namespace {

// Out of line, as the rest of the slower paths: the common ones stay a few
// loads and stores.
NOINLINE void* AllocateWithoutOwnBlock(ThreadBlocks* blocks, size_t size_class) {
  if (!blocks->cleanup_registered)
    RegisterCleanup(blocks);
  // Not once the thread's blocks are gone: nothing would free the list.
  FreeBlock* block =
      blocks->counts[size_class] == 0 ? TakeList(size_class, &blocks->counts[size_class]) : nullptr;
  if (!block) {
    // The class's whole size, so that any thread may keep it once freed.
    return ::operator new(ClassSize(size_class));
  }
  blocks->heads[size_class] = block->next;
  --blocks->counts[size_class];
  return block;
}

NOINLINE void FreeBeyondOwnBlocks(ThreadBlocks* blocks, void* memory, size_t size_class) {
  uint32_t& count = blocks->counts[size_class];
  FreeBlock* block = static_cast<FreeBlock*>(memory);
  if (!blocks->cleanup_registered) {
    RegisterCleanup(blocks);
    if (count < kKeptLimits.counts[size_class]) {
      block->next = blocks->heads[size_class];
      blocks->heads[size_class] = block;
      ++count;
      return;
    }
  }
  if (count == kKeptLimits.counts[size_class] &&
      GiveList(size_class, blocks->heads[size_class], count)) {
    block->next = nullptr;
    blocks->heads[size_class] = block;
    count = 1;
    return;
  }
  // Made with its class's size, not the one asked for.
  ::operator delete(memory);
}

}  // namespace
#endif  // !defined(BASE_BIND_STATE_MEMORY_UNCACHED)

void* AllocateBindStateMemory(size_t size) {
#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
  const size_t size_class = (size - 1) / kGranule;
  if (size_class < kNumClasses) {
    ThreadBlocks& blocks = t_blocks;
    FreeBlock* block = blocks.heads[size_class];
    if (!block)
      return AllocateWithoutOwnBlock(&blocks, size_class);
    blocks.heads[size_class] = block->next;
    --blocks.counts[size_class];
    return block;
  }
#endif
  return ::operator new(size);
}

void FreeBindStateMemory(void* memory, size_t size) {
#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
  const size_t size_class = (size - 1) / kGranule;
  if (size_class < kNumClasses) {
    ThreadBlocks& blocks = t_blocks;
    if (!blocks.cleanup_registered || blocks.counts[size_class] >= kKeptLimits.counts[size_class]) {
      FreeBeyondOwnBlocks(&blocks, memory, size_class);
      return;
    }
    FreeBlock* block = static_cast<FreeBlock*>(memory);
    block->next = blocks.heads[size_class];
    blocks.heads[size_class] = block;
    ++blocks.counts[size_class];
    return;
  }
#else
  // Every block is the allocator's own, whatever its size.
  ALLOW_UNUSED_LOCAL(size);
#endif
  ::operator delete(memory);
}

BindStateBase::BindStateBase(InvokeFuncStorage polymorphic_invoke,
                             void (*destructor)(const BindStateBase*))
    : BindStateBase(polymorphic_invoke, destructor, &ReturnFalse) {}

BindStateBase::BindStateBase(InvokeFuncStorage polymorphic_invoke,
                             void (*destructor)(const BindStateBase*),
                             bool (*is_cancelled)(const BindStateBase*))
    : invoke_fn_(polymorphic_invoke),
      ref_count_(0),
      destroy_fn_(destructor),
      is_cancelled_fn_(is_cancelled) {}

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

CallbackBase<CopyMode::MoveOnly>::CallbackBase(BindStateBase* bind_state)
    : bind_state_(bind_state) {
  // A fresh state may be wrapped only once.
  DCHECK(!bind_state_.get() || bind_state_->ref_count_ == 1);
}

}  // namespace internal
}  // namespace base
