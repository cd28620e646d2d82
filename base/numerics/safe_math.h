// CheckedNumeric: an integer that remembers whether any step of the
// arithmetic that produced it overflowed. Plain operands are converted to T
// first, so keep them within T's range.

#ifndef BASE_NUMERICS_SAFE_MATH_H_
#define BASE_NUMERICS_SAFE_MATH_H_

#include <type_traits>

#include "base/logging.h"

namespace base {

template <typename T>
class CheckedNumeric {
  static_assert(std::is_integral<T>::value, "integral types only");

 public:
  constexpr CheckedNumeric() = default;
  constexpr CheckedNumeric(T value) : value_(value) {}  // NOLINT implicit

  constexpr bool IsValid() const { return valid_; }

  // The value; a fatal check when the arithmetic overflowed.
  T ValueOrDie() const {
    CHECK(valid_);
    return value_;
  }

  constexpr T ValueOrDefault(T default_value) const {
    return valid_ ? value_ : default_value;
  }

  CheckedNumeric& operator+=(CheckedNumeric other) {
    valid_ = valid_ && other.valid_ &&
             !__builtin_add_overflow(value_, other.value_, &value_);
    return *this;
  }
  CheckedNumeric& operator-=(CheckedNumeric other) {
    valid_ = valid_ && other.valid_ &&
             !__builtin_sub_overflow(value_, other.value_, &value_);
    return *this;
  }
  CheckedNumeric& operator*=(CheckedNumeric other) {
    valid_ = valid_ && other.valid_ &&
             !__builtin_mul_overflow(value_, other.value_, &value_);
    return *this;
  }

  friend CheckedNumeric operator+(CheckedNumeric a, CheckedNumeric b) {
    return a += b;
  }
  friend CheckedNumeric operator-(CheckedNumeric a, CheckedNumeric b) {
    return a -= b;
  }
  friend CheckedNumeric operator*(CheckedNumeric a, CheckedNumeric b) {
    return a *= b;
  }

 private:
  T value_ = 0;
  bool valid_ = true;
};

}  // namespace base

#endif  // BASE_NUMERICS_SAFE_MATH_H_
