#ifndef MEDIA_FORMATS_COMMON_OFFSET_BYTE_QUEUE_H_
#define MEDIA_FORMATS_COMMON_OFFSET_BYTE_QUEUE_H_

#include <stdint.h>

#include "base/macros.h"
#include "media/base/byte_queue.h"

namespace media {

// A byte queue whose bytes are addressed by their offset in the whole
// appended stream. Pointers handed out stay valid until the next Push(),
// Pop(), Trim() or Reset().
class OffsetByteQueue {
 public:
  OffsetByteQueue();
  ~OffsetByteQueue();

  void Reset();
  void Push(const uint8_t* buf, int size);
  // The whole queued range; null when it is empty.
  void Peek(const uint8_t** buf, int* size);
  void Pop(int count);

  // The bytes from stream offset |offset| to the tail; null and 0 for an
  // offset outside [head(), tail()).
  void PeekAt(int64_t offset, const uint8_t** buf, int* size);

  // Drops the bytes before |max_offset|. False when |max_offset| lies past
  // the tail, after dropping everything.
  bool Trim(int64_t max_offset);

  int64_t head() { return head_; }
  int64_t tail() { return head_ + size_; }

 private:
  // Refreshes |buf_| and |size_| from |queue_|.
  void Sync();

  ByteQueue queue_;
  const uint8_t* buf_;
  int size_;
  int64_t head_;

  DISALLOW_COPY_AND_ASSIGN(OffsetByteQueue);
};

}  // namespace media

#endif  // MEDIA_FORMATS_COMMON_OFFSET_BYTE_QUEUE_H_
