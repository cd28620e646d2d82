/*
 * Supplies the out-of-line constructors and destructors and the string-backed block, whose front()
 * gives null instead of the string's data pointer when empty.
 */
#include "base/memory/ref_counted_memory.h"

namespace base {

RefCountedMemory::RefCountedMemory() {}

RefCountedMemory::~RefCountedMemory() {}

RefCountedString::RefCountedString() {}

RefCountedString::~RefCountedString() {}

const unsigned char* RefCountedString::front() const {
  return data_.empty() ? nullptr : reinterpret_cast<const unsigned char*>(data_.data());
}

size_t RefCountedString::size() const {
  return data_.size();
}

}  // namespace base
