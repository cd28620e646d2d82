#ifndef MEDIA_BASE_BYTE_QUEUE_H_
#define MEDIA_BASE_BYTE_QUEUE_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/macros.h"

namespace media {

// A first-in first-out byte buffer that keeps its queued bytes contiguous,
// so a parser can look at everything queued through one pointer.
class ByteQueue {
 public:
  ByteQueue();
  ~ByteQueue();

  // Empties the queue; the buffer keeps its size.
  void Reset();

  // Appends |size| bytes, |size| > 0.
  void Push(const uint8_t* data, int size);

  // The queued bytes; valid until the next Push(), Pop() or Reset().
  void Peek(const uint8_t** data, int* size) const;

  // Drops |count| bytes from the front; |count| is at most the queued size.
  void Pop(int count);

 private:
  uint8_t* front() const { return buffer_.get() + offset_; }

  std::unique_ptr<uint8_t[]> buffer_;

  // Length of |buffer_|.
  size_t size_;

  // Index of the first queued byte.
  size_t offset_;

  // Number of queued bytes.
  int used_;

  DISALLOW_COPY_AND_ASSIGN(ByteQueue);
};

}  // namespace media

#endif  // MEDIA_BASE_BYTE_QUEUE_H_
