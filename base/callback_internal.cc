#include "base/callback_internal.h"

#include <stdint.h>

#include <new>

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

// The blocks freed on this thread and not yet taken up again.
struct ThreadBlocks {
  ~ThreadBlocks() {
    for (size_t i = 0; i < kNumClasses; ++i) {
      while (FreeBlock* block = heads[i]) {
        heads[i] = block->next;
        ::operator delete(block);
      }
      // Full for good: states freed later in the thread's exit go back to
      // the allocator.
      counts[i] = UINT32_MAX;
    }
  }

  FreeBlock* heads[kNumClasses] = {};
  uint32_t counts[kNumClasses] = {};
};

thread_local ThreadBlocks t_blocks;

#endif  // !defined(BASE_BIND_STATE_MEMORY_UNCACHED)

}  // namespace

void* AllocateBindStateMemory(size_t size) {
#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
  const size_t size_class = (size - 1) / kGranule;
  if (size_class < kNumClasses) {
    ThreadBlocks& blocks = t_blocks;
    if (FreeBlock* block = blocks.heads[size_class]) {
      blocks.heads[size_class] = block->next;
      --blocks.counts[size_class];
      return block;
    }
    // The class's whole size, so that any thread may keep it once freed.
    return ::operator new(ClassSize(size_class));
  }
#endif
  return ::operator new(size);
}

void FreeBindStateMemory(void* memory, size_t size) {
#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
  const size_t size_class = (size - 1) / kGranule;
  if (size_class < kNumClasses) {
    ThreadBlocks& blocks = t_blocks;
    if (blocks.counts[size_class] < kKeptLimits.counts[size_class]) {
      FreeBlock* block = static_cast<FreeBlock*>(memory);
      block->next = blocks.heads[size_class];
      blocks.heads[size_class] = block;
      ++blocks.counts[size_class];
      return;
    }
    // Made with its class's size, not the one asked for.
    ::operator delete(memory);
    return;
  }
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
