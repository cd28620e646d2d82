#include "media/base/byte_queue.h"

#include <string.h>

#include <limits>

#include "base/logging.h"

namespace media {

// Kept small: most parsers hold a few elements at a time.
static const size_t kInitialQueueSize = 1024;

ByteQueue::ByteQueue()
    : buffer_(new uint8_t[kInitialQueueSize]), size_(kInitialQueueSize), offset_(0), used_(0) {}

ByteQueue::~ByteQueue() = default;

void ByteQueue::Reset() {
  offset_ = 0;
  used_ = 0;
}

void ByteQueue::Push(const uint8_t* data, int size) {
  DCHECK(data);
  DCHECK_GT(size, 0);

  // |used_| is a 32-bit count; the queue never holds more.
  CHECK_LE(static_cast<int64_t>(size),
           static_cast<int64_t>(std::numeric_limits<int>::max()) - used_);

  size_t size_needed = static_cast<size_t>(used_) + static_cast<size_t>(size);

  if (size_needed > size_) {
    size_t new_size = 2 * size_;
    while (size_needed > new_size && new_size > size_)
      new_size *= 2;

    // Doubling overflowed.
    CHECK_GT(new_size, size_);

    std::unique_ptr<uint8_t[]> new_buffer(new uint8_t[new_size]);
    if (used_ > 0)
      memcpy(new_buffer.get(), front(), used_);
    buffer_ = std::move(new_buffer);
    size_ = new_size;
    offset_ = 0;
  } else if (offset_ + used_ + size > size_) {
    // Room exists, but not behind the queued bytes.
    memmove(buffer_.get(), front(), used_);
    offset_ = 0;
  }

  memcpy(front() + used_, data, size);
  used_ += size;
}

void ByteQueue::Peek(const uint8_t** data, int* size) const {
  DCHECK(data);
  DCHECK(size);
  *data = front();
  *size = used_;
}

void ByteQueue::Pop(int count) {
  DCHECK_LE(count, used_);

  offset_ += count;
  used_ -= count;

  // Drained to the very end of the buffer: start again at the front.
  if (offset_ == size_) {
    DCHECK_EQ(used_, 0);
    offset_ = 0;
  }
}

}  // namespace media
