/*
 * Keeps a message's handles in a vector while the message body carries only their indices: adding
 * appends and returns the position, taking empties the slot, and destruction closes whatever is
 * left.
 */
#include "tether/public/cpp/bindings/lib/serialization_context.h"

#include <limits>

#include "base/logging.h"
#include "tether/public/c/system/functions.h"

namespace tether {
namespace internal {

SerializedHandleVector::SerializedHandleVector() = default;

SerializedHandleVector::~SerializedHandleVector() {
  for (auto handle : handles_) {
    if (handle.is_valid()) {
      TetherResult rv = TetherClose(handle.value());
      DCHECK_EQ(rv, TETHER_RESULT_OK);
    }
  }
}

Handle_Data SerializedHandleVector::AddHandle(tether::Handle handle) {
  Handle_Data data;
  if (!handle.is_valid()) {
    data.value = kInvalidHandleIndex;
  } else {
    DCHECK(handles_.size() < std::numeric_limits<uint32_t>::max());
    // The index is the size before the push, so with two handles stored the next one gets 2.
    data.value = static_cast<uint32_t>(handles_.size());
    handles_.push_back(handle);
  }
  return data;
}

tether::Handle SerializedHandleVector::TakeHandle(const Handle_Data& encoded_handle) {
  if (!encoded_handle.is_valid())
    return tether::Handle();
  DCHECK(encoded_handle.value < handles_.size());
  tether::Handle handle = handles_[encoded_handle.value];
  // The slot is cleared, not erased, so later indices stay correct and the destructor won't close
  // a handle the caller now holds.
  handles_[encoded_handle.value] = tether::Handle();
  return handle;
}

void SerializedHandleVector::Swap(std::vector<tether::Handle>* other) {
  handles_.swap(*other);
}

SerializationContext::SerializationContext() = default;

SerializationContext::~SerializationContext() {
  // The queue holds raw pointers and would not free what they point to, so it must be drained
  // first.
  DCHECK(!custom_contexts || custom_contexts->empty());
}

}  // namespace internal
}  // namespace tether
