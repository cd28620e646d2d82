// Integer addition and subtraction that pin the result to the type's range
// instead of wrapping.

#ifndef BASE_NUMERICS_SATURATED_ARITHMETIC_H_
#define BASE_NUMERICS_SATURATED_ARITHMETIC_H_

#include <limits>
#include <type_traits>

namespace base {

template <typename T>
constexpr T SaturatedAddition(T a, T b) {
  static_assert(std::is_integral<T>::value, "integral types only");
  T result = 0;
  if (!__builtin_add_overflow(a, b, &result))
    return result;
  // Overflow of a sum can only go the way both operands point.
  return b < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

template <typename T>
constexpr T SaturatedSubtraction(T a, T b) {
  static_assert(std::is_integral<T>::value, "integral types only");
  T result = 0;
  if (!__builtin_sub_overflow(a, b, &result))
    return result;
  return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace base

#endif  // BASE_NUMERICS_SATURATED_ARITHMETIC_H_
