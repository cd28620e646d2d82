#ifndef BASE_CALLBACK_INTERNAL_H_
#define BASE_CALLBACK_INTERNAL_H_

// The type-erased core every callback type shares: the counted bound state
// and the holder that points to it.

#include "base/atomic_ref_count.h"
#include "base/callback_forward.h"
#include "base/compiler_specific.h"
#include "base/logging.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"

#include <stddef.h>
#include <stdint.h>

// Under a sanitizer that checks the heap, every bound state is the
// allocator's own, so that it sees each one's life.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define BASE_BIND_STATE_MEMORY_UNCACHED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BASE_BIND_STATE_MEMORY_UNCACHED 1
#endif

#include <utility>

namespace base {
namespace internal {

template <CopyMode copy_mode>
class CallbackBase;

// Memory for bound states. A task's state is usually made and freed in
// bursts on one thread, and the allocator's own path for a burst longer
// than its per-thread cache costs more than the rest of the allocation:
// small blocks freed on a thread are kept there for its next states. Any
// thread may free a block, given the size it was asked for.
//
// Inline up to the thread's own list, whose class the size known at the
// call site picks: every post and run of a task makes and frees a state.
#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
struct BindStateFreeBlock {
  BindStateFreeBlock* next;
};

// The blocks freed on this thread and not yet taken up again, in classes of
// 16 to 128 bytes in steps of 16; larger states are the allocator's. Plain
// data, zero until first used, so that reaching it costs no guard.
struct BindStateThreadBlocks {
  static constexpr size_t kGranule = 16;
  static constexpr size_t kNumClasses = 8;

  BindStateFreeBlock* heads[kNumClasses];
  // How many more blocks of each class the list may take. Zero sends a
  // free to the slower path, which also registers the thread's clean-up
  // first and gives a full list away: so it is zero until then, and for
  // good once the clean-up ran.
  uint32_t room[kNumClasses];
  bool cleanup_registered;
  bool gone;
};

extern __thread BindStateThreadBlocks g_bind_state_blocks;
#endif  // !defined(BASE_BIND_STATE_MEMORY_UNCACHED)

// The paths past the thread's own list, and every path without it.
void* AllocateBindStateMemoryFromElsewhere(size_t size);
void FreeBindStateMemoryElsewhere(void* memory, size_t size);

ALWAYS_INLINE void* AllocateBindStateMemory(size_t size) {
#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
  const size_t size_class = (size - 1) / BindStateThreadBlocks::kGranule;
  if (size_class < BindStateThreadBlocks::kNumClasses) {
    BindStateThreadBlocks& blocks = g_bind_state_blocks;
    if (BindStateFreeBlock* block = blocks.heads[size_class]) {
      blocks.heads[size_class] = block->next;
      ++blocks.room[size_class];
      return block;
    }
  }
#endif
  return AllocateBindStateMemoryFromElsewhere(size);
}

ALWAYS_INLINE void FreeBindStateMemory(void* memory, size_t size) {
#if !defined(BASE_BIND_STATE_MEMORY_UNCACHED)
  const size_t size_class = (size - 1) / BindStateThreadBlocks::kGranule;
  if (size_class < BindStateThreadBlocks::kNumClasses) {
    BindStateThreadBlocks& blocks = g_bind_state_blocks;
    if (blocks.room[size_class] != 0) {
      BindStateFreeBlock* block = static_cast<BindStateFreeBlock*>(memory);
      block->next = blocks.heads[size_class];
      blocks.heads[size_class] = block;
      --blocks.room[size_class];
      return;
    }
  }
#endif
  FreeBindStateMemoryElsewhere(memory, size);
}

// The start of every bound state. It is not polymorphic: the typed parts
// that follow it are reached through the function pointers below, which
// stand in for a vtable.
class BindStateBase {
 public:
  using InvokeFuncStorage = void (*)();

 protected:
  // Inline: every Bind makes one.
  BindStateBase(InvokeFuncStorage polymorphic_invoke, void (*destructor)(const BindStateBase*))
      : BindStateBase(polymorphic_invoke, destructor, &ReturnFalse) {}
  BindStateBase(InvokeFuncStorage polymorphic_invoke,
                void (*destructor)(const BindStateBase*),
                bool (*is_cancelled)(const BindStateBase*))
      : invoke_fn_(polymorphic_invoke),
        ref_count_(0),
        destroy_fn_(destructor),
        is_cancelled_fn_(is_cancelled) {}
  ~BindStateBase() = default;

 private:
  friend class scoped_refptr<BindStateBase>;
  template <CopyMode copy_mode>
  friend class CallbackBase;

  bool IsCancelled() const { return is_cancelled_fn_(this); }

  static bool ReturnFalse(const BindStateBase*) { return false; }

  // Inline: every post and run of a task pays them. A state with no
  // holder, or with one holder only, has nobody on another thread who could
  // take a reference meanwhile: its count changes without a locked
  // instruction, which would wait for every store before it.
  void AddRef() const {
    if (ref_count_.load(std::memory_order_relaxed) == 0)
      ref_count_.store(1, std::memory_order_relaxed);
    else
      AtomicRefCountInc(&ref_count_);
  }
  void Release() const {
    // Acquire: what an earlier holder on another thread did to the state
    // is seen before it is destroyed here.
    if (AtomicRefCountIsOne(&ref_count_) || !AtomicRefCountDec(&ref_count_))
      destroy_fn_(this);
  }

  // The typed invoker; the callback casts it back to its own signature.
  InvokeFuncStorage invoke_fn_;
  mutable AtomicRefCount ref_count_;
  // Destroys and frees the complete bound state.
  void (*destroy_fn_)(const BindStateBase*);
  // Whether running would do nothing (a weak receiver is gone).
  bool (*is_cancelled_fn_)(const BindStateBase*);

  DISALLOW_COPY_AND_ASSIGN(BindStateBase);
};

// The holder of a bound state in its move-only mode; the copyable mode
// below extends it.
template <>
class CallbackBase<CopyMode::MoveOnly> {
 public:
  // Moves and copies are inline: a posted task's closure is moved several
  // times on its way through the queue.
  CallbackBase(CallbackBase&& c) noexcept = default;
  CallbackBase& operator=(CallbackBase&& c) noexcept = default;

  explicit CallbackBase(const CallbackBase<CopyMode::Copyable>& c);
  CallbackBase& operator=(const CallbackBase<CopyMode::Copyable>& c);

  explicit CallbackBase(CallbackBase<CopyMode::Copyable>&& c) noexcept;
  CallbackBase& operator=(CallbackBase<CopyMode::Copyable>&& c) noexcept;

  bool is_null() const { return bind_state_.get() == nullptr; }
  explicit operator bool() const { return !is_null(); }

  // Whether running the callback would do nothing. Must not be null.
  bool IsCancelled() const;

  // Makes the callback null and drops its bound state.
  void Reset();

 protected:
  using InvokeFuncStorage = BindStateBase::InvokeFuncStorage;

  // Whether both hold the same bound state (two null callbacks are equal).
  bool EqualsInternal(const CallbackBase& other) const;

  // Takes the first reference to a freshly made bound state. Inline: every
  // Bind makes one.
  explicit CallbackBase(BindStateBase* bind_state) : bind_state_(bind_state) {
    // A fresh state may be wrapped only once.
    DCHECK(!bind_state_.get() || bind_state_->ref_count_ == 1);
  }

  InvokeFuncStorage polymorphic_invoke() const { return bind_state_->invoke_fn_; }

  ~CallbackBase() = default;

  scoped_refptr<BindStateBase> bind_state_;
};

template <>
class CallbackBase<CopyMode::Copyable> : public CallbackBase<CopyMode::MoveOnly> {
 public:
  CallbackBase(const CallbackBase& c) : CallbackBase<CopyMode::MoveOnly>(c) {}
  CallbackBase(CallbackBase&& c) noexcept = default;
  CallbackBase& operator=(const CallbackBase& c) {
    bind_state_ = c.bind_state_;
    return *this;
  }
  CallbackBase& operator=(CallbackBase&& c) noexcept = default;

 protected:
  explicit CallbackBase(BindStateBase* bind_state)
      : CallbackBase<CopyMode::MoveOnly>(bind_state) {}
  ~CallbackBase() = default;
};

inline CallbackBase<CopyMode::MoveOnly>::CallbackBase(const CallbackBase<CopyMode::Copyable>& c)
    : bind_state_(c.bind_state_) {}

inline CallbackBase<CopyMode::MoveOnly>& CallbackBase<CopyMode::MoveOnly>::operator=(
    const CallbackBase<CopyMode::Copyable>& c) {
  bind_state_ = c.bind_state_;
  return *this;
}

inline CallbackBase<CopyMode::MoveOnly>::CallbackBase(
    CallbackBase<CopyMode::Copyable>&& c) noexcept
    : bind_state_(std::move(c.bind_state_)) {}

inline CallbackBase<CopyMode::MoveOnly>& CallbackBase<CopyMode::MoveOnly>::operator=(
    CallbackBase<CopyMode::Copyable>&& c) noexcept {
  bind_state_ = std::move(c.bind_state_);
  return *this;
}

}  // namespace internal
}  // namespace base

#endif  // BASE_CALLBACK_INTERNAL_H_
