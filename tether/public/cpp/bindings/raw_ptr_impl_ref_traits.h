#ifndef TETHER_PUBLIC_CPP_BINDINGS_RAW_PTR_IMPL_REF_TRAITS_H_
#define TETHER_PUBLIC_CPP_BINDINGS_RAW_PTR_IMPL_REF_TRAITS_H_

namespace tether {

// How a generated stub holds its implementation: here by plain pointer,
// owned elsewhere.
template <typename Interface>
struct RawPtrImplRefTraits {
  using PointerType = Interface*;

  static bool IsNull(PointerType ptr) { return !ptr; }
  static Interface* GetRawPointer(PointerType* ptr) { return *ptr; }
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_RAW_PTR_IMPL_REF_TRAITS_H_
