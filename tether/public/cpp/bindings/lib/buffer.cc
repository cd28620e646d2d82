/*
 * Hands out consecutive slices of one block by advancing a cursor; slices are not freed singly,
 * and the block itself is not owned here.
 */
#include "tether/public/cpp/bindings/lib/buffer.h"

#include <stdint.h>

#include "base/logging.h"
#include "tether/public/cpp/bindings/lib/bindings_internal.h"

namespace tether {
namespace internal {

Buffer::Buffer() = default;

Buffer::Buffer(void* data, size_t size) {
  Initialize(data, size);
}

Buffer::~Buffer() = default;

void Buffer::Initialize(void* data, size_t size) {
  // Allocate rounds sizes, not addresses, so slices are aligned only if the start is.
  CHECK(IsAligned(data));
  data_ = data;
  size_ = size;
  cursor_ = static_cast<char*>(data);
  end_ = cursor_ + size;
}

void* Buffer::Allocate(size_t num_bytes) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(cursor_);
  const uintptr_t next = start + Align(num_bytes);
  // With 8 bytes left, a 5-byte request rounds to 8 and fits exactly; 9 bytes round to 16 and
  // fail.
  if (next < start || next > reinterpret_cast<uintptr_t>(end_)) {
    CHECK(false);
    return nullptr;
  }
  cursor_ = reinterpret_cast<char*>(next);
  return reinterpret_cast<void*>(start);
}

}  // namespace internal
}  // namespace tether
