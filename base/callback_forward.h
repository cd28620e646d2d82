#ifndef BASE_CALLBACK_FORWARD_H_
#define BASE_CALLBACK_FORWARD_H_

namespace base {
namespace internal {

// Whether a callback may be copied (copies share one bound state).
enum class CopyMode {
  MoveOnly,
  Copyable,
};

// Whether a callback runs once (and is consumed) or any number of times.
enum class RepeatMode {
  Once,
  Repeating,
};

}  // namespace internal

template <typename Signature,
          internal::CopyMode copy_mode = internal::CopyMode::Copyable,
          internal::RepeatMode repeat_mode = internal::RepeatMode::Repeating>
class Callback;

// The copyable closure that tasks are posted as.
typedef Callback<void()> Closure;

template <typename Signature>
using OnceCallback =
    Callback<Signature, internal::CopyMode::MoveOnly, internal::RepeatMode::Once>;
template <typename Signature>
using RepeatingCallback = Callback<Signature>;

// The move-only closure a queued task holds.
using OnceClosure = OnceCallback<void()>;
using RepeatingClosure = Closure;

}  // namespace base

#endif  // BASE_CALLBACK_FORWARD_H_
