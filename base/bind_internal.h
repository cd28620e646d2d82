/*
 * Turns the functor and arguments given to Bind into one heap object plus a static function that
 * knows its exact type. At compile time the signature is split into a type list and the bound
 * parameters are dropped from it, so int(int, int, int) with two bound arguments leaves int(int).
 * At run time Invoker::Run casts the untyped base back to its BindState, unwraps each stored
 * argument and goes through InvokeHelper to FunctorTraits::Invoke. The stored functor and
 * arguments are handed on as lvalues and stay in the state for the next run, except a Passed
 * value, which is moved out.
 */
#ifndef BASE_BIND_INTERNAL_H_
#define BASE_BIND_INTERNAL_H_

// The typed half of callbacks, generated per functor shape and bound
// argument list: FunctorTraits says how to call a functor, BindState stores
// it with its bound arguments, and Invoker unpacks them when the callback
// runs.

#include <stddef.h>

#include <new>
#include <type_traits>
#include <utility>

#include "base/bind_helpers.h"
#include "base/callback_internal.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"

namespace base {

namespace internal {

// Carries a parameter pack as a single type, so that a template can take it next to other
// arguments and a specialization can take it apart again.
template <typename... Types>
struct TypeList {};

// The list without its first |n| types.
template <size_t n, typename List>
struct DropTypeListItemImpl;
// Each step removes the head and lowers n. Dropping 2 from TypeList<int, char, bool> goes through
// n = 1 with TypeList<char, bool> and ends at n = 0 with TypeList<bool>.
template <size_t n, typename T, typename... List>
struct DropTypeListItemImpl<n, TypeList<T, List...>>
    : DropTypeListItemImpl<n - 1, TypeList<List...>> {};
// More specialized than the step above, so it wins at 0 and n - 1 is never formed there; size_t
// would wrap.
template <typename T, typename... List>
struct DropTypeListItemImpl<0, TypeList<T, List...>> {
  using Type = TypeList<T, List...>;
};
// Reached when the list runs out. If n is 0 as well, every parameter is bound and the callback
// takes no arguments.
template <size_t n>
struct DropTypeListItemImpl<n, TypeList<>> {
  // Being in the class body, this is a hard error with a readable message and not a substitution
  // failure that quietly removes a candidate.
  static_assert(n == 0, "More arguments are bound than the function takes.");
  using Type = TypeList<>;
};
template <size_t n, typename List>
using DropTypeListItem = typename DropTypeListItemImpl<n, List>::Type;

// The first |n| types of the list.
template <size_t n, typename List, typename... Accum>
struct TakeTypeListItemImpl;
// Moves the head to the end of Accum, which keeps the order. Taking 2 from TypeList<int, char,
// bool> builds Accum as int, then as int, char, and stops there.
template <size_t n, typename T, typename... List, typename... Accum>
struct TakeTypeListItemImpl<n, TypeList<T, List...>, Accum...>
    : TakeTypeListItemImpl<n - 1, TypeList<List...>, Accum..., T> {};
template <typename T, typename... List, typename... Accum>
struct TakeTypeListItemImpl<0, TypeList<T, List...>, Accum...> {
  using Type = TypeList<Accum...>;
};
// Needed besides the n = 0 case above, which wants at least one type left over; binding all
// parameters empties the list just as n reaches 0.
template <size_t n, typename... Accum>
struct TakeTypeListItemImpl<n, TypeList<>, Accum...> {
  static_assert(n == 0, "More arguments are bound than the function takes.");
  using Type = TypeList<Accum...>;
};
template <size_t n, typename List>
using TakeTypeListItem = typename TakeTypeListItemImpl<n, List>::Type;

// Joins a return type and a list into a signature: int with TypeList<char, bool> gives int(char,
// bool). ExtractArgsImpl below does the reverse.
template <typename R, typename List>
struct MakeFunctionTypeImpl;
template <typename R, typename... Args>
struct MakeFunctionTypeImpl<R, TypeList<Args...>> {
  using Type = R(Args...);
};
template <typename R, typename List>
using MakeFunctionType = typename MakeFunctionTypeImpl<R, List>::Type;

template <typename Signature>
struct ExtractArgsImpl;
template <typename R, typename... Args>
struct ExtractArgsImpl<R(Args...)> {
  using ReturnType = R;
  using ArgsList = TypeList<Args...>;
};
template <typename Signature>
using ExtractArgs = typename ExtractArgsImpl<Signature>::ArgsList;
template <typename Signature>
using ExtractReturnType = typename ExtractArgsImpl<Signature>::ReturnType;

// Whether T is counted through AddRef and Release.
template <typename T, typename = void>
struct IsRefCountedType : std::false_type {};
// Chosen if both calls compile on a T*; otherwise substitution fails quietly and the false above
// stands. T has to be complete here, because the members of a merely declared class cannot be
// found.
template <typename T>
struct IsRefCountedType<T,
                        std::void_t<decltype(std::declval<T*>()->AddRef()),
                                    decltype(std::declval<T*>()->Release())>>
    : std::true_type {};

// Matches a plain WeakPtr<T> and not a reference to one or a const one, so it has to be asked
// about the decayed type that is stored.
template <typename T>
struct IsWeakReceiver : std::false_type {};
template <typename T>
struct IsWeakReceiver<WeakPtr<T>> : std::true_type {};

// The run type of a lambda or other object with one operator().
template <typename Callable, typename Signature = decltype(&Callable::operator())>
struct ExtractCallableRunTypeImpl;
// Since C++17 noexcept is part of a function's type, so each mix of const and noexcept needs its
// own match. A lambda's operator() is const unless the lambda is marked mutable.
template <typename Callable, typename R, typename... Args>
struct ExtractCallableRunTypeImpl<Callable, R (Callable::*)(Args...)> {
  using Type = R(Args...);
};
template <typename Callable, typename R, typename... Args>
struct ExtractCallableRunTypeImpl<Callable, R (Callable::*)(Args...) const> {
  using Type = R(Args...);
};
template <typename Callable, typename R, typename... Args>
struct ExtractCallableRunTypeImpl<Callable, R (Callable::*)(Args...) noexcept> {
  using Type = R(Args...);
};
template <typename Callable, typename R, typename... Args>
struct ExtractCallableRunTypeImpl<Callable, R (Callable::*)(Args...) const noexcept> {
  using Type = R(Args...);
};

// The address of operator() can be taken only if there is exactly one. An overloaded or templated
// operator(), as in a generic lambda, therefore gives false, and FunctorTraits is left without a
// definition for that type.
template <typename T, typename = void>
struct IsCallableObject : std::false_type {};
template <typename T>
struct IsCallableObject<T, std::void_t<decltype(&T::operator())>> : std::true_type {};

// How to call each functor shape. RunType is the full signature (for a
// method, the receiver pointer comes first); is_method says whether the
// first bound argument is the receiver; is_nullable whether the functor can
// be null.
template <typename Functor, typename = void>
struct FunctorTraits;

// Lambdas and other callable objects.
template <typename Functor>
struct FunctorTraits<Functor, std::enable_if_t<IsCallableObject<Functor>::value>> {
  using RunType = typename ExtractCallableRunTypeImpl<Functor>::Type;
  static constexpr bool is_method = false;
  // Makes IsNull answer false without looking at the object.
  static constexpr bool is_nullable = false;

  // The stored functor arrives as a non-const lvalue, so a mutable lambda can be called and what
  // it changes in itself carries over to the next run.
  template <typename RunFunctor, typename... RunArgs>
  static ExtractReturnType<RunType> Invoke(RunFunctor&& functor, RunArgs&&... args) {
    return std::forward<RunFunctor>(functor)(std::forward<RunArgs>(args)...);
  }
};

// Common base for plain and noexcept function pointers, which are distinct types. A function
// passed by name also ends up here, since Bind's types are decayed to pointers first.
template <typename R, typename... Args>
struct FunctionFunctorTraits {
  using RunType = R(Args...);
  static constexpr bool is_method = false;
  static constexpr bool is_nullable = true;

  template <typename Function, typename... RunArgs>
  static R Invoke(Function&& function, RunArgs&&... args) {
    return std::forward<Function>(function)(std::forward<RunArgs>(args)...);
  }
};

template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...)> : FunctionFunctorTraits<R, Args...> {};
template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...) noexcept> : FunctionFunctorTraits<R, Args...> {};

// Puts the receiver in front of the parameters, so the type-list code can treat it as an ordinary
// first argument. For const methods Receiver is itself const: int Get() const on a class Foo
// becomes int(const Foo*).
template <typename R, typename Receiver, typename... Args>
struct MethodFunctorTraits {
  using RunType = R(Receiver*, Args...);
  static constexpr bool is_method = true;
  static constexpr bool is_nullable = true;

  template <typename Method, typename ReceiverPtr, typename... RunArgs>
  static R Invoke(Method method, ReceiverPtr&& receiver_ptr, RunArgs&&... args) {
    // Dereferencing first lets the receiver be a raw pointer or a smart pointer such as
    // scoped_refptr. Calling through .* keeps virtual dispatch.
    return ((*std::forward<ReceiverPtr>(receiver_ptr)).*method)(std::forward<RunArgs>(args)...);
  }
};

template <typename R, typename Receiver, typename... Args>
struct FunctorTraits<R (Receiver::*)(Args...)> : MethodFunctorTraits<R, Receiver, Args...> {};
template <typename R, typename Receiver, typename... Args>
struct FunctorTraits<R (Receiver::*)(Args...) const>
    : MethodFunctorTraits<R, const Receiver, Args...> {};
template <typename R, typename Receiver, typename... Args>
struct FunctorTraits<R (Receiver::*)(Args...) noexcept>
    : MethodFunctorTraits<R, Receiver, Args...> {};
template <typename R, typename Receiver, typename... Args>
struct FunctorTraits<R (Receiver::*)(Args...) const noexcept>
    : MethodFunctorTraits<R, const Receiver, Args...> {};

// IgnoreResult(f): f with its result dropped.
template <typename T>
struct FunctorTraits<IgnoreResultHelper<T>> : FunctorTraits<T> {
  using RunType = MakeFunctionType<void, ExtractArgs<typename FunctorTraits<T>::RunType>>;

  // Hides the Invoke inherited from the wrapped functor's traits. is_method and is_nullable are
  // still inherited, so a wrapped method keeps its receiver handling and its null check.
  template <typename IgnoreResultType, typename... RunArgs>
  static void Invoke(IgnoreResultType&& ignore_result_helper, RunArgs&&... args) {
    FunctorTraits<T>::Invoke(std::forward<IgnoreResultType>(ignore_result_helper).functor_,
                             std::forward<RunArgs>(args)...);
  }
};

// Another repeating callback used as the function.
template <typename R, typename... Args>
struct FunctorTraits<Callback<R(Args...), CopyMode::Copyable, RepeatMode::Repeating>> {
  using RunType = R(Args...);
  static constexpr bool is_method = false;
  static constexpr bool is_nullable = true;

  template <typename CallbackType, typename... RunArgs>
  static R Invoke(CallbackType&& callback, RunArgs&&... args) {
    DCHECK(!callback.is_null());
    return std::forward<CallbackType>(callback).Run(std::forward<RunArgs>(args)...);
  }
};

template <typename Functor>
bool IsNull(const Functor& functor) {
  // The tests must be if constexpr: a pointer has no is_null(), and a callback need not compare
  // with nullptr, so only the branch that fits the functor may be compiled.
  if constexpr (!FunctorTraits<Functor>::is_nullable) {
    return false;
  } else if constexpr (std::is_pointer<Functor>::value ||
                       std::is_member_function_pointer<Functor>::value) {
    return functor == nullptr;
  } else {
    return functor.is_null();
  }
}

// Preferred over the general form as the more specialized overload. The helper itself has no
// is_null(), so the question goes to the functor inside it.
template <typename T>
bool IsNull(const IgnoreResultHelper<T>& helper) {
  return IsNull(helper.functor_);
}

// What a run passes for each stored argument.
template <typename T>
struct BindUnwrapTraits {
  // Hands on a reference to the stored value without copying it. A const-reference parameter thus
  // sees the same object on every run, while a by-value parameter makes its own copy.
  template <typename U>
  static U&& Unwrap(U&& o) {
    return std::forward<U>(o);
  }
};
template <typename T>
struct BindUnwrapTraits<UnretainedWrapper<T>> {
  static T* Unwrap(const UnretainedWrapper<T>& o) { return o.get(); }
};
template <typename T>
struct BindUnwrapTraits<OwnedWrapper<T>> {
  // Only lends the pointer: the wrapper in the bound state still owns the object, so it survives
  // each run.
  static T* Unwrap(const OwnedWrapper<T>& o) { return o.get(); }
};
template <typename T>
struct BindUnwrapTraits<RetainedRefWrapper<T>> {
  static T* Unwrap(const RetainedRefWrapper<T>& o) { return o.get(); }
};
template <typename T>
struct BindUnwrapTraits<PassedWrapper<T>> {
  // Returns by value because the object leaves the wrapper here. A const reference is enough since
  // Take works on mutable members. A second run of the same state stops at the CHECK in Take.
  static T Unwrap(const PassedWrapper<T>& o) { return o.Take(); }
};

// decltype(auto) keeps a reference where the chosen Unwrap returns one; plain auto would copy each
// ordinary argument and reject move-only ones. The decay inside strips the reference so that the
// wrapper specializations match.
template <typename T>
decltype(auto) Unwrap(T&& o) {
  return BindUnwrapTraits<std::decay_t<T>>::Unwrap(std::forward<T>(o));
}

// The bound arguments in order. The later ones are destroyed first, so the
// receiver (the first) goes last.
template <typename... Ts>
struct BoundArgsStorage {};
template <typename T, typename... Rest>
struct BoundArgsStorage<T, Rest...> {
  template <typename U, typename... Us>
  explicit BoundArgsStorage(U&& head_arg, Us&&... rest_args)
      : head(std::forward<U>(head_arg)), rest(std::forward<Us>(rest_args)...) {}

  // The order of these two members matters. Members are destroyed in reverse order of declaration,
  // so rest goes before head; swapping them would destroy the receiver ahead of arguments that may
  // still refer to it.
  T head;
  BoundArgsStorage<Rest...> rest;
};

// Steps into rest once per index, so index 2 is storage.rest.rest.head. Returning auto& avoids a
// copy and keeps the constness of the storage.
template <size_t index>
struct BoundArgAt {
  template <typename Storage>
  static auto& Get(Storage& storage) {
    return BoundArgAt<index - 1>::Get(storage.rest);
  }
};
template <>
struct BoundArgAt<0> {
  template <typename Storage>
  static auto& Get(Storage& storage) {
    return storage.head;
  }
};

// Calls the functor; a method bound to a weak receiver is skipped once the
// receiver is gone.
template <bool is_weak_call, typename ReturnType>
struct InvokeHelper;

// The ordinary case: a receiver, if there is one, is simply the first of args and is not tested.
template <typename ReturnType>
struct InvokeHelper<false, ReturnType> {
  template <typename Functor, typename... RunArgs>
  static ReturnType MakeItSo(Functor&& functor, RunArgs&&... args) {
    using Traits = FunctorTraits<std::decay_t<Functor>>;
    return Traits::Invoke(std::forward<Functor>(functor), std::forward<RunArgs>(args)...);
  }
};

template <typename ReturnType>
struct InvokeHelper<true, ReturnType> {
  // A method with a result can still be bound to a WeakPtr through IgnoreResult, whose RunType
  // returns void.
  static_assert(std::is_void<ReturnType>::value,
                "A method bound to a WeakPtr must return void: it may not run at all.");

  template <typename Functor, typename BoundWeakPtr, typename... RunArgs>
  static void MakeItSo(Functor&& functor, BoundWeakPtr&& weak_ptr, RunArgs&&... args) {
    // Reads the pointer once, so that the object tested is the object called. Nothing here keeps
    // it alive during the call.
    auto* receiver = weak_ptr.get();
    // The bound arguments were unwrapped before this function was entered, so a Passed value is
    // taken and destroyed even when the call is skipped.
    if (!receiver)
      return;
    using Traits = FunctorTraits<std::decay_t<Functor>>;
    Traits::Invoke(std::forward<Functor>(functor), receiver, std::forward<RunArgs>(args)...);
  }
};

// This false case covers functions and methods with no receiver bound yet. Only the first bound
// argument of a method counts; a WeakPtr in a later position, or bound to a plain function, is an
// ordinary argument.
template <bool is_method, typename... BoundArgs>
struct IsWeakMethod : std::false_type {};
template <typename Receiver, typename... BoundArgs>
struct IsWeakMethod<true, Receiver, BoundArgs...> : IsWeakReceiver<Receiver> {};

template <typename StorageType, typename UnboundRunType>
struct Invoker;

// UnboundArgs belongs to the class and not to Run, so Run is one plain function whose address can
// be stored. An int parameter reaches it as int&&, while an int& parameter collapses to int&.
template <typename StorageType, typename R, typename... UnboundArgs>
struct Invoker<StorageType, R(UnboundArgs...)> {
  // What the bound state's invoke_fn_ holds.
  static R Run(BindStateBase* base, UnboundArgs&&... unbound_args) {
    // The cast is unchecked. It holds because Bind stores this Run only in a state of the very
    // StorageType it was instantiated with.
    StorageType* storage = static_cast<StorageType*>(base);
    return RunImpl(storage->functor_, storage->bound_args_,
                   std::make_index_sequence<StorageType::kNumBoundArgs>(),
                   std::forward<UnboundArgs>(unbound_args)...);
  }

 private:
  // The index_sequence argument is there just to deduce indices. With two bound arguments the call
  // receives Unwrap of BoundArgAt<0>, Unwrap of BoundArgAt<1>, and then the arguments given to
  // Run.
  template <typename Functor, typename BoundArgs, size_t... indices>
  static R RunImpl(Functor& functor,
                   BoundArgs& bound,
                   std::index_sequence<indices...>,
                   UnboundArgs&&... unbound_args) {
    return InvokeHelper<StorageType::kIsWeakCall, R>::MakeItSo(
        functor, Unwrap(BoundArgAt<indices>::Get(bound))...,
        std::forward<UnboundArgs>(unbound_args)...);
  }
};

// True for int&, false for const int&, int&& and int.
template <typename Param>
struct IsNonConstLvalueReference
    : std::integral_constant<bool,
                             std::is_lvalue_reference<Param>::value &&
                                 !std::is_const<std::remove_reference_t<Param>>::value> {};

// Bind passes in just the parameters that bound arguments will fill, so non-const references among
// the remaining ones are still allowed. With nothing bound the fold over an empty pack is false
// and the check passes.
template <typename... Params>
constexpr bool NoNonConstReferenceParam(TypeList<Params...>) {
  return !(IsNonConstLvalueReference<Params>::value || ...);
}

// Whether running can turn into a no-op: a method bound to a weak receiver
// (once the receiver is gone), or another callback that can.
template <typename Functor, typename BoundArgsList, typename = void>
struct CancellationTraits {
  // There is no IsCancelled beside this. That compiles because the constructor picked for false
  // never names QueryCancellation, and an unused member of a template is not instantiated.
  static constexpr bool kIsCancellable = false;
};

template <typename Functor, typename Receiver, typename... Rest>
struct CancellationTraits<
    Functor,
    TypeList<Receiver, Rest...>,
    std::enable_if_t<IsWeakMethod<FunctorTraits<Functor>::is_method, Receiver, Rest...>::value>> {
  static constexpr bool kIsCancellable = true;

  template <typename Storage>
  static bool IsCancelled(const Functor&, const Storage& bound_args) {
    // The head is the receiver's WeakPtr. One that was empty when bound counts as cancelled from
    // the start.
    return !bound_args.head;
  }
};

template <typename R, typename... Args, typename... BoundArgs>
struct CancellationTraits<Callback<R(Args...), CopyMode::Copyable, RepeatMode::Repeating>,
                          TypeList<BoundArgs...>> {
  // True whatever the inner callback holds, since its type does not tell. The question is passed
  // on at run time and so travels through nested callbacks.
  static constexpr bool kIsCancellable = true;

  template <typename Storage>
  static bool IsCancelled(
      const Callback<R(Args...), CopyMode::Copyable, RepeatMode::Repeating>& functor,
      const Storage&) {
    return functor.IsCancelled();
  }
};

// The heap object behind a callback, holding the functor and its arguments. It is final, so the
// casts from BindStateBase in Destroy and QueryCancellation reach the complete type and delete
// passes the right size.
template <typename Functor, typename... BoundArgs>
struct BindState final : BindStateBase {
  using Traits = FunctorTraits<Functor>;
  using Cancellation = CancellationTraits<Functor, TypeList<BoundArgs...>>;
  static constexpr size_t kNumBoundArgs = sizeof...(BoundArgs);
  static constexpr bool kIsWeakCall = IsWeakMethod<Traits::is_method, BoundArgs...>::value;

  // Forwards to one of the two private constructors, chosen by the type of the first argument.
  // Only the true_type one hands a cancellation query to BindStateBase.
  template <typename ForwardFunctor, typename... ForwardBoundArgs>
  BindState(BindStateBase::InvokeFuncStorage invoke_func,
            ForwardFunctor&& functor,
            ForwardBoundArgs&&... bound_args)
      : BindState(std::integral_constant<bool, Cancellation::kIsCancellable>(),
                  invoke_func,
                  std::forward<ForwardFunctor>(functor),
                  std::forward<ForwardBoundArgs>(bound_args)...) {}

  // Only Bind makes one and only Destroy frees it, both with its own size.
  static void* operator new(size_t size) { return AllocateBindStateMemory(size); }
  static void operator delete(void* memory, size_t size) { FreeBindStateMemory(memory, size); }
  // Over-aligned states keep the allocator's aligned path.
  static void* operator new(size_t size, std::align_val_t alignment) {
    // Used when the state's alignment exceeds the default for new, for example with a bound
    // alignas(64) value. Allocation and release have to take the same route, so the matching
    // delete below also bypasses FreeBindStateMemory.
    return ::operator new(size, alignment);
  }
  static void operator delete(void* memory, size_t, std::align_val_t alignment) {
    ::operator delete(memory, alignment);
  }

  // Declared before the arguments and therefore destroyed after them.
  Functor functor_;
  BoundArgsStorage<BoundArgs...> bound_args_;

 private:
  template <typename ForwardFunctor, typename... ForwardBoundArgs>
  BindState(std::true_type,
            BindStateBase::InvokeFuncStorage invoke_func,
            ForwardFunctor&& functor,
            ForwardBoundArgs&&... bound_args)
      : BindStateBase(invoke_func, &Destroy, &QueryCancellation),
        functor_(std::forward<ForwardFunctor>(functor)),
        bound_args_(std::forward<ForwardBoundArgs>(bound_args)...) {
    // Tests the stored functor and not the parameter, which may have been moved from by now. A
    // null functor is thus caught where it is bound, not later where it is run.
    DCHECK(!IsNull(functor_));
  }

  template <typename ForwardFunctor, typename... ForwardBoundArgs>
  BindState(std::false_type,
            BindStateBase::InvokeFuncStorage invoke_func,
            ForwardFunctor&& functor,
            ForwardBoundArgs&&... bound_args)
      : BindStateBase(invoke_func, &Destroy),
        functor_(std::forward<ForwardFunctor>(functor)),
        bound_args_(std::forward<ForwardBoundArgs>(bound_args)...) {
    DCHECK(!IsNull(functor_));
  }

  // Private, so code outside cannot delete a state directly and has to go through Destroy.
  ~BindState() = default;

  // Given to BindStateBase as a function pointer. The delete needs the full type in order to
  // destroy the functor and the arguments.
  static void Destroy(const BindStateBase* self) {
    delete static_cast<const BindState*>(self);
  }

  static bool QueryCancellation(const BindStateBase* base) {
    const BindState* state = static_cast<const BindState*>(base);
    return Cancellation::IsCancelled(state->functor_, state->bound_args_);
  }
};

// The bound state type for a functor and the arguments given to Bind. A
// method's receiver given as a raw pointer to a counted object is retained.
template <bool is_method, typename Functor, typename... BoundArgs>
struct MakeBindStateTypeImpl;

// Decay drops references and const, so a std::string& is stored as a copy. It also turns an array
// into a pointer to its first element: the contents are not copied and have to outlive the
// callback.
template <typename Functor, typename... BoundArgs>
struct MakeBindStateTypeImpl<false, Functor, BoundArgs...> {
  using Type = BindState<std::decay_t<Functor>, std::decay_t<BoundArgs>...>;
};

// With no receiver bound, the receiver pointer becomes the first argument of Run.
template <typename Functor>
struct MakeBindStateTypeImpl<true, Functor> {
  using Type = BindState<std::decay_t<Functor>>;
};

// A raw receiver pointer to a counted class is stored as a scoped_refptr; other types are stored
// decayed. Unretained opts out because its wrapper is not a pointer. Later arguments get no such
// treatment, so a raw pointer to a counted object there is stored as it is.
template <typename Functor, typename Receiver, typename... BoundArgs>
struct MakeBindStateTypeImpl<true, Functor, Receiver, BoundArgs...> {
  // Without this an array of objects would decay to a pointer and the method would run on its
  // first element. The reference is removed first because an array passed as an lvalue is deduced
  // as a reference to an array.
  static_assert(!std::is_array<std::remove_reference_t<Receiver>>::value,
                "The first bound argument of a method cannot be an array.");

 private:
  using DecayedReceiver = std::decay_t<Receiver>;
  using ReceiverStorage =
      std::conditional_t<std::is_pointer<DecayedReceiver>::value &&
                             IsRefCountedType<std::remove_pointer_t<DecayedReceiver>>::value,
                         scoped_refptr<std::remove_pointer_t<DecayedReceiver>>,
                         DecayedReceiver>;

 public:
  using Type = BindState<std::decay_t<Functor>, ReceiverStorage, std::decay_t<BoundArgs>...>;
};

template <typename Functor, typename... BoundArgs>
using MakeBindStateType =
    typename MakeBindStateTypeImpl<FunctorTraits<std::decay_t<Functor>>::is_method,
                                   Functor,
                                   BoundArgs...>::Type;

// Functor comes from a forwarding reference and is itself a reference when an lvalue is passed, so
// it is decayed before the traits are looked up.
template <typename Functor>
using MakeFunctorRunType = typename FunctorTraits<std::decay_t<Functor>>::RunType;

// The signature left once |BoundArgs| are bound.
template <typename Functor, typename... BoundArgs>
using MakeUnboundRunType =
    MakeFunctionType<ExtractReturnType<MakeFunctorRunType<Functor>>,
                     DropTypeListItem<sizeof...(BoundArgs),
                                      ExtractArgs<MakeFunctorRunType<Functor>>>>;

}  // namespace internal
}  // namespace base

#endif  // BASE_BIND_INTERNAL_H_
