#ifndef TETHER_PUBLIC_CPP_BINDINGS_STRUCT_TRAITS_H_
#define TETHER_PUBLIC_CPP_BINDINGS_STRUCT_TRAITS_H_

namespace tether {

// How a struct of the wire, seen through its data view, becomes a C++ value.
// Generated struct classes get theirs from the generator; a type that stands
// in for a struct (a time delta for TimeDelta, say) has a hand-written one
// with a static getter per field for writing and
//   static bool Read(DataViewType data, T* out);
// for reading.
template <typename DataViewType, typename T>
struct StructTraits;

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_STRUCT_TRAITS_H_
