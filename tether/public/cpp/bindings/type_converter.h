#ifndef TETHER_PUBLIC_CPP_BINDINGS_TYPE_CONVERTER_H_
#define TETHER_PUBLIC_CPP_BINDINGS_TYPE_CONVERTER_H_

namespace tether {

// Specialised per (target, source) pair with a static T Convert(const U&).
template <typename T, typename U>
struct TypeConverter;

template <typename T, typename U>
inline T ConvertTo(const U& input) {
  return TypeConverter<T, U>::Convert(input);
}

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_TYPE_CONVERTER_H_
