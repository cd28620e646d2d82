/*
 * Stores a value inline beside a flag, so absence can be expressed without a heap allocation or a
 * default constructor. The storage struct controls the value's lifetime: Init() constructs it with
 * placement new, Free() destroys it, and the flag tells which union member is live. The class on
 * top chooses between constructing, assigning and destroying by that flag. The comparison
 * operators and the hash test for emptiness before they read the value.
 */
#ifndef BASE_OPTIONAL_H_
#define BASE_OPTIONAL_H_

#include <stddef.h>

#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "base/logging.h"

namespace base {

// Tag for constructing the value in place: Optional<Foo>(in_place, a, b).
struct in_place_t {};
constexpr in_place_t in_place = {};

// The empty value: base::Optional<int> x = base::nullopt;
struct nullopt_t {
  // With no default constructor, `opt = {}` cannot mean nullopt_t, which would make it ambiguous
  // with assigning an empty Optional.
  constexpr explicit nullopt_t(int) {}
};
constexpr nullopt_t nullopt(0);

namespace internal {

// The value and whether there is one. The value lives in a union, so no
// object is constructed while the optional is empty.
template <typename T>
struct OptionalStorage {
  OptionalStorage() : is_null_(true), empty_('\0') {}

  // Starts empty and builds the value in the body, because whether there is one to copy is known
  // only at run time.
  OptionalStorage(const OptionalStorage& other) : is_null_(true), empty_('\0') {
    if (!other.is_null_)
      Init(other.value_);
  }

  // The source keeps its flag: it still holds a moved-from T, which its own destructor destroys.
  OptionalStorage(OptionalStorage&& other) : is_null_(true), empty_('\0') {
    if (!other.is_null_)
      Init(std::move(other.value_));
  }

  template <class... Args>
  explicit OptionalStorage(in_place_t, Args&&... args)
      : is_null_(false), value_(std::forward<Args>(args)...) {}

  // A union does not destroy its members, so the live value has to be destroyed by hand.
  ~OptionalStorage() {
    if (!is_null_)
      value_.~T();
  }

  template <class... Args>
  void Init(Args&&... args) {
    // Constructing over a live value would skip its destructor, so callers check the flag or call
    // Free() first.
    DCHECK(is_null_);
    ::new (&value_) T(std::forward<Args>(args)...);
    // Set last: if T's constructor throws during emplace(), the optional stays empty and no
    // destructor runs on a value that was never built.
    is_null_ = false;
  }

  void Free() {
    if (is_null_)
      return;
    value_.~T();
    is_null_ = true;
  }

  bool is_null_;
  union {
    char empty_;
    T value_;
  };
};

}  // namespace internal

// Holds one value of T or nothing. Copying copies the value only when there
// is one. Reading the value of an empty optional is a fatal check.
template <typename T>
class Optional {
 public:
  using value_type = T;

  Optional() = default;
  Optional(nullopt_t) {}
  Optional(const Optional& other) = default;
  Optional(Optional&& other) = default;

  Optional(const T& value) : storage_(in_place, value) {}
  Optional(T&& value) : storage_(in_place, std::move(value)) {}

  template <class... Args>
  explicit Optional(in_place_t, Args&&... args) : storage_(in_place, std::forward<Args>(args)...) {}

  ~Optional() = default;

  Optional& operator=(nullopt_t) {
    storage_.Free();
    return *this;
  }

  Optional& operator=(const Optional& other) {
    if (other.storage_.is_null_)
      storage_.Free();
    else
      InitOrAssign(other.storage_.value_);
    return *this;
  }

  // Moving from a present optional leaves it present with a moved-from value, not empty.
  Optional& operator=(Optional&& other) {
    if (other.storage_.is_null_)
      storage_.Free();
    else
      InitOrAssign(std::move(other.storage_.value_));
    return *this;
  }

  // Enabled only when U decays to T, so this template does not compete for nullopt or for another
  // Optional.
  template <class U>
  std::enable_if_t<std::is_same<std::decay_t<U>, T>::value, Optional&> operator=(U&& value) {
    InitOrAssign(std::forward<U>(value));
    return *this;
  }

  const T* operator->() const {
    DCHECK(!storage_.is_null_);
    return &storage_.value_;
  }
  T* operator->() {
    DCHECK(!storage_.is_null_);
    return &storage_.value_;
  }

  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T&& operator*() const&& { return std::move(value()); }
  // Inside the function *this is an lvalue, so value() picks an lvalue overload and std::move
  // makes the result an rvalue again.
  T&& operator*() && { return std::move(value()); }

  explicit operator bool() const { return !storage_.is_null_; }
  bool has_value() const { return !storage_.is_null_; }

  T& value() & {
    DCHECK(!storage_.is_null_);
    return storage_.value_;
  }
  const T& value() const& {
    DCHECK(!storage_.is_null_);
    return storage_.value_;
  }
  T&& value() && {
    DCHECK(!storage_.is_null_);
    return std::move(storage_.value_);
  }
  const T&& value() const&& {
    DCHECK(!storage_.is_null_);
    return std::move(storage_.value_);
  }

  template <class U>
  T value_or(U&& default_value) const& {
    return storage_.is_null_ ? static_cast<T>(std::forward<U>(default_value)) : storage_.value_;
  }
  template <class U>
  T value_or(U&& default_value) && {
    // Moves the value out but leaves the optional present. The default is converted to T only when
    // it is needed.
    return storage_.is_null_ ? static_cast<T>(std::forward<U>(default_value))
                             : std::move(storage_.value_);
  }

  void swap(Optional& other) {
    if (storage_.is_null_ && other.storage_.is_null_)
      return;
    if (storage_.is_null_ != other.storage_.is_null_) {
      Optional& full = storage_.is_null_ ? other : *this;
      Optional& empty = storage_.is_null_ ? *this : other;
      // Only one side has a value: it is move-constructed into the empty side, then the moved-from
      // original is destroyed so that its flag flips too.
      empty.storage_.Init(std::move(full.storage_.value_));
      full.storage_.Free();
      return;
    }
    using std::swap;
    // The using declaration hides the member swap() and adds std::swap as a fallback, while
    // argument-dependent lookup can still find a swap written for T.
    swap(**this, *other);
  }

  void reset() { storage_.Free(); }

  template <class... Args>
  void emplace(Args&&... args) {
    // The old value is destroyed before the new one is built, so the arguments must not refer into
    // it.
    storage_.Free();
    storage_.Init(std::forward<Args>(args)...);
  }

 private:
  template <class U>
  void InitOrAssign(U&& value) {
    // Without a live T there is nothing to assign to, so an empty optional constructs instead.
    if (storage_.is_null_)
      storage_.Init(std::forward<U>(value));
    else
      storage_.value_ = std::forward<U>(value);
  }

  internal::OptionalStorage<T> storage_;
};

// Empty optionals are equal to each other and less than any value.
template <class T>
bool operator==(const Optional<T>& lhs, const Optional<T>& rhs) {
  if (bool(lhs) != bool(rhs))
    return false;
  // Both flags are equal here, so an empty lhs means an empty rhs, and otherwise both can be read.
  return !lhs || *lhs == *rhs;
}
template <class T>
bool operator!=(const Optional<T>& lhs, const Optional<T>& rhs) {
  return !(lhs == rhs);
}
template <class T>
bool operator<(const Optional<T>& lhs, const Optional<T>& rhs) {
  // Testing rhs first makes empty < empty false, as a strict ordering needs. Empty < 1 is true and
  // 1 < empty is false.
  if (!rhs)
    return false;
  if (!lhs)
    return true;
  return *lhs < *rhs;
}
template <class T>
bool operator<=(const Optional<T>& lhs, const Optional<T>& rhs) {
  // This and the next two operators reduce to operator<, so T needs no other ordering operator.
  return !(rhs < lhs);
}
template <class T>
bool operator>(const Optional<T>& lhs, const Optional<T>& rhs) {
  return rhs < lhs;
}
template <class T>
bool operator>=(const Optional<T>& lhs, const Optional<T>& rhs) {
  return !(lhs < rhs);
}

template <class T>
bool operator==(const Optional<T>& opt, nullopt_t) {
  return !opt;
}
template <class T>
bool operator==(nullopt_t, const Optional<T>& opt) {
  return !opt;
}
template <class T>
bool operator!=(const Optional<T>& opt, nullopt_t) {
  return !!opt;
}
template <class T>
bool operator!=(nullopt_t, const Optional<T>& opt) {
  return !!opt;
}

template <class T>
bool operator==(const Optional<T>& opt, const T& value) {
  return opt && *opt == value;
}
template <class T>
bool operator==(const T& value, const Optional<T>& opt) {
  return opt && value == *opt;
}
template <class T>
bool operator!=(const Optional<T>& opt, const T& value) {
  return !(opt == value);
}
template <class T>
bool operator!=(const T& value, const Optional<T>& opt) {
  return !(value == opt);
}

template <class T>
Optional<std::decay_t<T>> make_optional(T&& value) {
  // Decay drops const and references: a const int lvalue gives an Optional<int> holding a copy,
  // while an rvalue is moved in.
  return Optional<std::decay_t<T>>(std::forward<T>(value));
}

template <class T>
void swap(Optional<T>& lhs, Optional<T>& rhs) {
  lhs.swap(rhs);
}

}  // namespace base

namespace std {

template <class T>
struct hash<base::Optional<T>> {
  size_t operator()(const base::Optional<T>& opt) const {
    // A present value whose hash is 0 collides with empty, which is allowed because equality still
    // tells them apart.
    return opt ? hash<T>()(*opt) : 0;
  }
};

}  // namespace std

#endif  // BASE_OPTIONAL_H_
