/*
 * Adds a running stream offset to a ByteQueue, so bytes can be found by their position in
 * everything pushed. The queued range is cached in buf_ and size_, and a change to queue_ must
 * also update that cache, since tail() and the reads rely on it.
 */
#include "media/formats/common/offset_byte_queue.h"

#include "base/logging.h"

namespace media {

OffsetByteQueue::OffsetByteQueue() : buf_(nullptr), size_(0), head_(0) {}

OffsetByteQueue::~OffsetByteQueue() {}

void OffsetByteQueue::Reset() {
  queue_.Reset();
  buf_ = nullptr;
  size_ = 0;
  head_ = 0;
}

void OffsetByteQueue::Push(const uint8_t* buf, int size) {
  queue_.Push(buf, size);
  Sync();
  DVLOG(4) << "Buffer pushed. head=" << head() << " tail=" << tail();
}

void OffsetByteQueue::Peek(const uint8_t** buf, int* size) {
  *buf = size_ > 0 ? buf_ : nullptr;
  *size = size_;
}

void OffsetByteQueue::Pop(int count) {
  queue_.Pop(count);
  head_ += count;
  Sync();
}

void OffsetByteQueue::PeekAt(int64_t offset, const uint8_t** buf, int* size) {
  if (offset < head() || offset >= tail()) {
    *buf = nullptr;
    *size = 0;
    return;
  }
  *buf = &buf_[offset - head()];
  *size = static_cast<int>(tail() - offset);
}

bool OffsetByteQueue::Trim(int64_t max_offset) {
  if (max_offset < head_)
    return true;
  if (max_offset > tail()) {
    Pop(size_);
    return false;
  }
  // With head 384 and tail 512, Trim(400) pops 16 bytes.
  Pop(static_cast<int>(max_offset - head_));
  return true;
}

void OffsetByteQueue::Sync() {
  queue_.Peek(&buf_, &size_);
}

}  // namespace media
