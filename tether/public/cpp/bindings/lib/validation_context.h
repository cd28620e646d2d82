#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_CONTEXT_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_CONTEXT_H_

#include <stddef.h>
#include <stdint.h>

#include "base/strings/string_piece.h"
#include "tether/public/cpp/bindings/lib/bindings_internal.h"

namespace tether {

class Message;

namespace internal {

// What one validation of one message has not claimed yet: bytes, handle
// indices and associated interface indices, each claimable once and in
// increasing order; and how deep the current object is nested.
class ValidationContext {
 public:
  ValidationContext(const void* data,
                    size_t data_num_bytes,
                    size_t num_handles,
                    size_t num_associated_endpoint_handles,
                    Message* message = nullptr,
                    const base::StringPiece& description = "",
                    int stack_depth = 0);
  ValidationContext(const ValidationContext&) = delete;
  ValidationContext& operator=(const ValidationContext&) = delete;
  ~ValidationContext();

  // False (claiming nothing) unless [position, position + num_bytes) is
  // non-empty and unclaimed.
  // Inline: every struct, array and string of a message passes here.
  bool ClaimMemory(const void* position, uint32_t num_bytes) {
    if (!IsValidRange(position, num_bytes))
      return false;
    data_begin_ = reinterpret_cast<uintptr_t>(position) + num_bytes;
    return true;
  }
  bool ClaimHandle(const Handle_Data& encoded_handle);
  bool ClaimAssociatedEndpointHandle(const AssociatedInterface_Data& encoded_handle);

  // Whether [position, position + num_bytes) lies in the unclaimed range.
  bool IsValidRange(const void* position, uint32_t num_bytes) const {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(position);
    const uintptr_t end = begin + num_bytes;
    return end > begin && begin >= data_begin_ && end <= data_end_;
  }

  // True when the raised depth is still allowed.
  bool EnterNestedLevel() { return ++stack_depth_ <= kMaxRecursionDepth; }
  void LeaveNestedLevel() { --stack_depth_; }
  bool ExceedsMaxDepth() const { return stack_depth_ > kMaxRecursionDepth; }

  Message* message() const { return message_; }
  const base::StringPiece& description() const { return description_; }

 private:
  static const int kMaxRecursionDepth = 100;

  bool InRange(uintptr_t value, uintptr_t begin, uintptr_t end) const {
    return value >= begin && value < end;
  }

  Message* const message_;
  const base::StringPiece description_;

  uintptr_t data_begin_;
  uintptr_t data_end_;
  uint32_t handle_begin_;
  uint32_t handle_end_;
  uint32_t associated_endpoint_handle_begin_;
  uint32_t associated_endpoint_handle_end_;
  int stack_depth_;
};

// Raises the depth for its scope.
class ValidationDepthGuard {
 public:
  explicit ValidationDepthGuard(ValidationContext* context) : context_(context) {
    within_limit_ = context_->EnterNestedLevel();
  }
  ValidationDepthGuard(const ValidationDepthGuard&) = delete;
  ValidationDepthGuard& operator=(const ValidationDepthGuard&) = delete;
  ~ValidationDepthGuard() { context_->LeaveNestedLevel(); }

  bool WithinLimit() const { return within_limit_; }

 private:
  ValidationContext* context_;
  bool within_limit_;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_CONTEXT_H_
