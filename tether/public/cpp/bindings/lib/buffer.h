#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_BUFFER_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_BUFFER_H_

#include <stddef.h>

namespace tether {
namespace internal {

// A bump allocator over one 8-byte-aligned block. Allocations are rounded up
// to 8 bytes; running past the end is a programming error.
class Buffer {
 public:
  Buffer();
  Buffer(void* data, size_t size);
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer();

  void* Allocate(size_t num_bytes);

  void* data() const { return data_; }
  size_t size() const { return size_; }

 protected:
  void Initialize(void* data, size_t size);

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
  char* cursor_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_BUFFER_H_
