#ifndef BASE_CALLBACK_H_
#define BASE_CALLBACK_H_

// base::Callback is a handle to a bound call: a function or method together
// with the leading arguments base::Bind stored for it. Running it passes the
// stored arguments followed by the ones given to Run:
//
//   int Add(int a, int b) { return a + b; }
//   base::Callback<int(int)> add_one = base::Bind(&Add, 1);
//   add_one.Run(2);  // 3
//
// The default Callback is copyable and repeating; copies share the bound
// state, which goes with the last copy. A OnceCallback is move-only and its
// Run consumes it: std::move(cb).Run(). A repeating callback converts to a
// once callback.

#include <utility>

#include "base/callback_forward.h"
#include "base/callback_internal.h"

namespace base {

template <typename R, typename... Args, internal::CopyMode copy_mode>
class Callback<R(Args...), copy_mode, internal::RepeatMode::Once>
    : public internal::CallbackBase<copy_mode> {
 public:
  using RunType = R(Args...);
  using PolymorphicInvoke = R (*)(internal::BindStateBase*, Args&&...);

  Callback() : internal::CallbackBase<copy_mode>(nullptr) {}

  explicit Callback(internal::BindStateBase* bind_state)
      : internal::CallbackBase<copy_mode>(bind_state) {}

  Callback(const Callback&) = default;
  Callback(Callback&&) = default;
  Callback& operator=(const Callback&) = default;
  Callback& operator=(Callback&&) = default;

  // A repeating callback may be run once.
  Callback(const Callback<RunType>& other) : internal::CallbackBase<copy_mode>(other) {}
  Callback(Callback<RunType>&& other) : internal::CallbackBase<copy_mode>(std::move(other)) {}
  Callback& operator=(const Callback<RunType>& other) {
    internal::CallbackBase<copy_mode>::operator=(other);
    return *this;
  }
  Callback& operator=(Callback<RunType>&& other) {
    internal::CallbackBase<copy_mode>::operator=(std::move(other));
    return *this;
  }

  bool Equals(const Callback& other) const { return this->EqualsInternal(other); }

  R Run(Args... /* args */) const& {
    static_assert(!sizeof(*this),
                  "A OnceCallback may only be run as an rvalue: std::move(callback).Run().");
  }

  R Run(Args... args) && {
    PolymorphicInvoke f = reinterpret_cast<PolymorphicInvoke>(this->polymorphic_invoke());
    // Null from here on; the bound state goes when the run returns.
    Callback cb = std::move(*this);
    return f(cb.bind_state_.get(), std::forward<Args>(args)...);
  }
};

template <typename R, typename... Args, internal::CopyMode copy_mode>
class Callback<R(Args...), copy_mode, internal::RepeatMode::Repeating>
    : public internal::CallbackBase<copy_mode> {
 public:
  using RunType = R(Args...);
  using PolymorphicInvoke = R (*)(internal::BindStateBase*, Args&&...);

  Callback() : internal::CallbackBase<copy_mode>(nullptr) {}

  explicit Callback(internal::BindStateBase* bind_state)
      : internal::CallbackBase<copy_mode>(bind_state) {}

  Callback(const Callback&) = default;
  Callback(Callback&&) = default;
  Callback& operator=(const Callback&) = default;
  Callback& operator=(Callback&&) = default;

  bool Equals(const Callback& other) const { return this->EqualsInternal(other); }

  R Run(Args... args) const {
    // The callee may drop the last other reference to this state (say, by
    // resetting the member this callback lives in); keep it for the run.
    scoped_refptr<internal::BindStateBase> bind_state = this->bind_state_;
    PolymorphicInvoke f = reinterpret_cast<PolymorphicInvoke>(this->polymorphic_invoke());
    return f(bind_state.get(), std::forward<Args>(args)...);
  }
};

}  // namespace base

#endif  // BASE_CALLBACK_H_
