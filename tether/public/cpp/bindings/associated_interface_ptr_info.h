/*
 * Carries the two ends of an associated interface before either is bound to a thread or an
 * implementation. MakeRequest creates a pair of endpoint handles that are not yet associated with
 * a pipe, stores one in the caller's pointer info and returns the other as a request. Both
 * carriers are move-only, so an endpoint has one owner at a time, and PassHandle gives that
 * ownership to whoever binds it. The template parameter is not used at run time; it keeps ends of
 * different interfaces from being mixed up.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_INTERFACE_PTR_INFO_H_
#define TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_INTERFACE_PTR_INFO_H_

#include <stdint.h>

#include <utility>

#include "tether/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace tether {

// An unbound associated interface pointer: its endpoint and version.
template <typename Interface>
class AssociatedInterfacePtrInfo {
 public:
  AssociatedInterfacePtrInfo() = default;
  AssociatedInterfacePtrInfo(ScopedInterfaceEndpointHandle handle, uint32_t version)
      : handle_(std::move(handle)), version_(version) {}
  // The defaulted move copies the integer version, so a moved-from info still reports its old
  // version; validity rests on the handle alone.
  AssociatedInterfacePtrInfo(AssociatedInterfacePtrInfo&& other) = default;
  AssociatedInterfacePtrInfo& operator=(AssociatedInterfacePtrInfo&& other) = default;
  AssociatedInterfacePtrInfo(const AssociatedInterfacePtrInfo&) = delete;
  AssociatedInterfacePtrInfo& operator=(const AssociatedInterfacePtrInfo&) = delete;

  bool is_valid() const { return handle_.is_valid(); }

  // Moves the endpoint out but leaves |version_| as it was, so version() may still be read
  // afterwards.
  ScopedInterfaceEndpointHandle PassHandle() { return std::move(handle_); }
  const ScopedInterfaceEndpointHandle& handle() const { return handle_; }
  void set_handle(ScopedInterfaceEndpointHandle handle) { handle_ = std::move(handle); }

  uint32_t version() const { return version_; }
  void set_version(uint32_t version) { version_ = version; }

 private:
  ScopedInterfaceEndpointHandle handle_;
  uint32_t version_ = 0;
};

// The implementation side of an associated interface, before it is bound.
template <typename Interface>
class AssociatedInterfaceRequest {
 public:
  AssociatedInterfaceRequest() = default;
  explicit AssociatedInterfaceRequest(ScopedInterfaceEndpointHandle handle)
      : handle_(std::move(handle)) {}
  AssociatedInterfaceRequest(AssociatedInterfaceRequest&& other) = default;
  AssociatedInterfaceRequest& operator=(AssociatedInterfaceRequest&& other) = default;
  AssociatedInterfaceRequest(const AssociatedInterfaceRequest&) = delete;
  AssociatedInterfaceRequest& operator=(const AssociatedInterfaceRequest&) = delete;

  // True while this object still holds a valid endpoint that nobody has taken with PassHandle.
  bool is_pending() const { return handle_.is_valid(); }

  ScopedInterfaceEndpointHandle PassHandle() { return std::move(handle_); }
  const ScopedInterfaceEndpointHandle& handle() const { return handle_; }

 private:
  ScopedInterfaceEndpointHandle handle_;
};

// A pending pair: |ptr_info| takes one end (version 0), the request the other.
template <typename Interface>
AssociatedInterfaceRequest<Interface> MakeRequest(
    AssociatedInterfacePtrInfo<Interface>* ptr_info) {
  ScopedInterfaceEndpointHandle handle0;
  ScopedInterfaceEndpointHandle handle1;
  ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&handle0, &handle1);
  // Overwrites whatever endpoint |ptr_info| held before. The pointer is used unchecked, so it must
  // not be null.
  ptr_info->set_handle(std::move(handle0));
  ptr_info->set_version(0);
  return AssociatedInterfaceRequest<Interface>(std::move(handle1));
}

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_INTERFACE_PTR_INFO_H_
