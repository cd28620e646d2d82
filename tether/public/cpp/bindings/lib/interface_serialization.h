/*
 * Moves pipe handles and associated endpoint handles between C++ objects and message data by way
 * of the SerializationContext. A pipe is stored as the value AddHandle returns and fetched again
 * with TakeHandle, while an associated endpoint is stored as its position in
 * associated_endpoint_handles. Handles are moved and not shared, so the sending object gives up
 * its end and a field is good for one read.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_INTERFACE_SERIALIZATION_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_INTERFACE_SERIALIZATION_H_

// How interface ends are written into and read out of messages; generated
// serializers call these with the message's serialization context.

#include <stdint.h>

#include <utility>

#include "base/logging.h"
#include "tether/public/cpp/bindings/associated_interface_ptr_info.h"
#include "tether/public/cpp/bindings/interface_ptr.h"
#include "tether/public/cpp/bindings/interface_request.h"
#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/lib/serialization_context.h"

namespace tether {
namespace internal {

// The pointer is passed on: its pipe goes into the message's handles.
template <typename Interface>
void SerializeInterfacePtr(InterfacePtr<Interface> input,
                           Interface_Data* output,
                           SerializationContext* context) {
  // This unbinds the pointer. If it was already in use, its router must have no associated
  // endpoints left, as they could not follow the pipe.
  InterfacePtrInfo<Interface> info = input.PassInterface();
  // release() gives up ownership without closing the pipe, so that the message's handle list can
  // take it over.
  output->handle = context->handles.AddHandle(info.PassHandle().release());
  output->version = info.version();
}

// Bound on the current thread's task runner.
template <typename Interface>
bool DeserializeInterfacePtr(Interface_Data* input,
                             InterfacePtr<Interface>* output,
                             SerializationContext* context) {
  // The raw handle is wrapped at once, so it has an owner from the moment it leaves the context.
  ScopedMessagePipeHandle handle(
      MessagePipeHandle(context->handles.TakeHandle(input->handle).value()));
  output->Bind(InterfacePtrInfo<Interface>(std::move(handle), input->version));
  return true;
}

// Unlike a pointer, a request has no version to write, so the handle is the whole of its data.
template <typename Interface>
void SerializeInterfaceRequest(InterfaceRequest<Interface> input,
                               Handle_Data* output,
                               SerializationContext* context) {
  *output = context->handles.AddHandle(input.PassMessagePipe().release());
}

// The result is not tied to a thread here; it just owns the pipe end until it is bound.
template <typename Interface>
bool DeserializeInterfaceRequest(Handle_Data* input,
                                 InterfaceRequest<Interface>* output,
                                 SerializationContext* context) {
  *output = InterfaceRequest<Interface>(
      ScopedMessagePipeHandle(MessagePipeHandle(context->handles.TakeHandle(*input).value())));
  return true;
}

// A pending endpoint travels by index into the message's associated
// handles, which sending turns into an interface id.
template <typename Interface>
void SerializeAssociatedInterfacePtrInfo(AssociatedInterfacePtrInfo<Interface> input,
                                         AssociatedInterface_Data* output,
                                         SerializationContext* context) {
  // An empty handle is allowed, but a valid one must still be waiting for its interface id,
  // because AssociateInterface gives an id to pending handles alone.
  DCHECK(!input.handle().is_valid() || input.handle().pending_association());
  if (input.handle().is_valid()) {
    // The index is taken before the push: with two handles already in the list, this one is stored
    // as 2.
    output->handle = static_cast<uint32_t>(context->associated_endpoint_handles.size());
    context->associated_endpoint_handles.push_back(input.PassHandle());
  } else {
    // Stands for a missing endpoint; the reader turns it back into an empty handle.
    output->handle = kInvalidHandleIndex;
  }
  output->version = input.version();
}

template <typename Interface>
bool DeserializeAssociatedInterfacePtrInfo(AssociatedInterface_Data* input,
                                           AssociatedInterfacePtrInfo<Interface>* output,
                                           SerializationContext* context) {
  if (input->handle == kInvalidHandleIndex) {
    output->set_handle(ScopedInterfaceEndpointHandle());
  } else {
    DCHECK(input->handle < context->associated_endpoint_handles.size());
    // Moving out leaves an empty slot and does not shift the list, so the indexes in other fields
    // stay right.
    output->set_handle(std::move(context->associated_endpoint_handles[input->handle]));
  }
  // The version is carried over for an empty handle too.
  output->set_version(input->version);
  return true;
}

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_INTERFACE_SERIALIZATION_H_
