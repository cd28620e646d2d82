#ifndef BASE_CALLBACK_INTERNAL_H_
#define BASE_CALLBACK_INTERNAL_H_

// The type-erased core every callback type shares: the counted bound state
// and the holder that points to it.

#include "base/atomic_ref_count.h"
#include "base/callback_forward.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"

#include <stddef.h>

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
void* AllocateBindStateMemory(size_t size);
void FreeBindStateMemory(void* memory, size_t size);

// The start of every bound state. It is not polymorphic: the typed parts
// that follow it are reached through the function pointers below, which
// stand in for a vtable.
class BindStateBase {
 public:
  using InvokeFuncStorage = void (*)();

 protected:
  BindStateBase(InvokeFuncStorage polymorphic_invoke,
                void (*destructor)(const BindStateBase*));
  BindStateBase(InvokeFuncStorage polymorphic_invoke,
                void (*destructor)(const BindStateBase*),
                bool (*is_cancelled)(const BindStateBase*));
  ~BindStateBase() = default;

 private:
  friend class scoped_refptr<BindStateBase>;
  template <CopyMode copy_mode>
  friend class CallbackBase;

  bool IsCancelled() const { return is_cancelled_fn_(this); }

  // Inline: every post and run of a task pays them.
  void AddRef() const { AtomicRefCountInc(&ref_count_); }
  void Release() const {
    if (!AtomicRefCountDec(&ref_count_))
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

  // Takes the first reference to a freshly made bound state.
  explicit CallbackBase(BindStateBase* bind_state);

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
