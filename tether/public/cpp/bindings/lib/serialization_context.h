#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_CONTEXT_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_CONTEXT_H_

#include <stddef.h>

#include <memory>
#include <queue>
#include <vector>

#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/scoped_interface_endpoint_handle.h"
#include "tether/public/cpp/system/handle.h"

namespace tether {
namespace internal {

// The handles of one message while it is (de)serialized, addressed by index.
class SerializedHandleVector {
 public:
  SerializedHandleVector();
  SerializedHandleVector(const SerializedHandleVector&) = delete;
  SerializedHandleVector& operator=(const SerializedHandleVector&) = delete;
  // Closes what no object took.
  ~SerializedHandleVector();

  size_t size() const { return handles_.size(); }

  // The index, or the invalid index (storing nothing) for an invalid handle.
  Handle_Data AddHandle(tether::Handle handle);

  // Leaves 0 in the slot.
  tether::Handle TakeHandle(const Handle_Data& encoded_handle);

  void Swap(std::vector<tether::Handle>* other);

 private:
  std::vector<tether::Handle> handles_;
};

// What serialization of one message collects besides bytes.
struct SerializationContext {
  SerializationContext();
  SerializationContext(const SerializationContext&) = delete;
  SerializationContext& operator=(const SerializationContext&) = delete;
  ~SerializationContext();

  // Opaque contexts of user type traits.
  std::unique_ptr<std::queue<void*>> custom_contexts;

  SerializedHandleVector handles;

  std::vector<ScopedInterfaceEndpointHandle> associated_endpoint_handles;

  // Counted while the message is sized, before any handle is moved.
  size_t associated_endpoint_count = 0;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_CONTEXT_H_
