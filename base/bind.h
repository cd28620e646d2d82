#ifndef BASE_BIND_H_
#define BASE_BIND_H_

// base::Bind(functor, leading arguments...) makes a base::Callback that
// calls |functor| with the stored arguments followed by the ones given to
// Run. The functor may be a function, a method (its receiver is the first
// bound argument), a lambda or another callback:
//
//   base::Closure task = base::Bind(&Foo::Bar, base::Unretained(foo), 42);
//   base::Callback<void(int)> done = base::Bind(&OnDone, weak_factory_.GetWeakPtr());
//
// Arguments are stored by value; a const-reference parameter receives a
// reference to the stored copy. A method's receiver given as a raw pointer
// to a counted object is kept alive by the callback; a WeakPtr receiver
// makes the call a no-op once it is invalid. See bind_helpers.h for the
// wrappers that change what is stored.

#include <utility>

#include "base/bind_helpers.h"
#include "base/bind_internal.h"
#include "base/callback.h"

namespace base {

template <typename Functor, typename... Args>
inline Callback<internal::MakeUnboundRunType<Functor, Args...>> Bind(Functor&& functor,
                                                                     Args&&... args) {
  using BindState = internal::MakeBindStateType<Functor, Args...>;
  using RunType = internal::MakeFunctorRunType<Functor>;
  using UnboundRunType = internal::MakeUnboundRunType<Functor, Args...>;
  using Invoker = internal::Invoker<BindState, UnboundRunType>;
  using CallbackType = Callback<UnboundRunType>;

  static_assert(internal::NoNonConstReferenceParam(
                    internal::TakeTypeListItem<sizeof...(Args), internal::ExtractArgs<RunType>>()),
                "A bound argument cannot fill a non-const reference parameter (it would refer "
                "to the callback's own copy); bind a pointer instead.");

  typename CallbackType::PolymorphicInvoke invoke_func = &Invoker::Run;
  using InvokeFuncStorage = internal::BindStateBase::InvokeFuncStorage;
  return CallbackType(new BindState(reinterpret_cast<InvokeFuncStorage>(invoke_func),
                                    std::forward<Functor>(functor),
                                    std::forward<Args>(args)...));
}

}  // namespace base

#endif  // BASE_BIND_H_
