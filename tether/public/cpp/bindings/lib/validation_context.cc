/*
 * Tracks the unclaimed part of a message as begin/end ranges for bytes, handles and associated
 * endpoints. A successful claim moves the begin past the claimed item, so nothing can be claimed
 * twice or backwards.
 */
#include "tether/public/cpp/bindings/lib/validation_context.h"

#include <limits>

#include "base/logging.h"

namespace tether {
namespace internal {

ValidationContext::ValidationContext(const void* data,
                                     size_t data_num_bytes,
                                     size_t num_handles,
                                     size_t num_associated_endpoint_handles,
                                     Message* message,
                                     const base::StringPiece& description,
                                     int stack_depth)
    : message_(message),
      description_(description),
      data_begin_(reinterpret_cast<uintptr_t>(data)),
      data_end_(data_begin_ + data_num_bytes),
      handle_begin_(0),
      handle_end_(static_cast<uint32_t>(num_handles)),
      associated_endpoint_handle_begin_(0),
      associated_endpoint_handle_end_(static_cast<uint32_t>(num_associated_endpoint_handles)),
      stack_depth_(stack_depth) {
  // If the address sum wraps, the range is made empty and every later memory claim fails.
  if (data_end_ < data_begin_) {
    NOTREACHED();
    data_end_ = data_begin_;
  }
  // The cast to 32 bits may drop high bits: 2^32 + 5 handles would become 5. An end of 0 then
  // refuses every valid index.
  if (handle_end_ < num_handles) {
    NOTREACHED();
    handle_end_ = 0;
  }
  if (associated_endpoint_handle_end_ < num_associated_endpoint_handles) {
    NOTREACHED();
    associated_endpoint_handle_end_ = 0;
  }
}

ValidationContext::~ValidationContext() = default;

// With four handles, claiming 2 moves the begin to 3, so 1 and 2 now fail while 3 still passes;
// gaps are allowed. The invalid index succeeds and claims nothing.
bool ValidationContext::ClaimHandle(const Handle_Data& encoded_handle) {
  const uint32_t index = encoded_handle.value;
  if (index == kInvalidHandleIndex)
    return true;
  if (index < handle_begin_ || index >= handle_end_)
    return false;
  // |index| + 1 cannot wrap: it is below |handle_end_|.
  handle_begin_ = index + 1;
  return true;
}

// Follows ClaimHandle's rules over a separate range, so the same index can be claimed once in
// each.
bool ValidationContext::ClaimAssociatedEndpointHandle(
    const AssociatedInterface_Data& encoded_handle) {
  const uint32_t index = encoded_handle.handle;
  if (index == kInvalidHandleIndex)
    return true;
  if (index < associated_endpoint_handle_begin_ || index >= associated_endpoint_handle_end_)
    return false;
  associated_endpoint_handle_begin_ = index + 1;
  return true;
}

}  // namespace internal
}  // namespace tether
