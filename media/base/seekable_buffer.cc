/*
 * Keeps a list of data buffers and a read position made of a list iterator and an offset into that
 * buffer. Append() adds at the back; Read() and forward seeks share InternalRead(), which moves
 * bytes from the unread count to the retained count, updates the time and evicts from the front.
 * SeekBackward() reverses that move within the retained bytes. While the queue is not empty the
 * iterator refers to a real buffer, possibly at its very end.
 */
#include "media/base/seekable_buffer.h"

#include <string.h>

#include <algorithm>
#include <limits>

#include "base/logging.h"
#include "media/base/data_buffer.h"
#include "media/base/timestamp_constants.h"

namespace media {

SeekableBuffer::SeekableBuffer(int backward_capacity, int forward_capacity)
    : current_buffer_offset_(0),
      backward_capacity_(backward_capacity),
      backward_bytes_(0),
      forward_capacity_(forward_capacity),
      forward_bytes_(0),
      current_time_(kNoTimestamp) {
  // Set in the body because current_buffer_ is declared before buffers_: an initializer would use
  // the list before it is constructed.
  current_buffer_ = buffers_.begin();
}

SeekableBuffer::~SeekableBuffer() = default;

void SeekableBuffer::Clear() {
  buffers_.clear();
  // clear() invalidates an iterator to a removed buffer; begin() of the empty list equals end(),
  // the state Append() looks for.
  current_buffer_ = buffers_.begin();
  current_buffer_offset_ = 0;
  backward_bytes_ = 0;
  forward_bytes_ = 0;
  current_time_ = kNoTimestamp;
}

int SeekableBuffer::Read(uint8_t* data, int size) {
  DCHECK(data);
  return InternalRead(data, size, true, 0);
}

int SeekableBuffer::Peek(uint8_t* data, int size, int forward_offset) {
  DCHECK(data);
  // A negative offset would step back before the start of the current block.
  CHECK_GE(forward_offset, 0);
  return InternalRead(data, size, false, forward_offset);
}

bool SeekableBuffer::GetCurrentChunk(const uint8_t** data, int* size) const {
  // Walks on local copies, so the read position, counts and time stay unchanged.
  BufferQueue::iterator current_buffer = current_buffer_;
  int current_buffer_offset = current_buffer_offset_;
  // Pass over a finished current buffer and any empty ones.
  while (current_buffer != buffers_.end() &&
         current_buffer_offset >= (*current_buffer)->data_size()) {
    ++current_buffer;
    current_buffer_offset = 0;
  }
  if (current_buffer == buffers_.end())
    return false;
  *data = (*current_buffer)->data() + current_buffer_offset;
  *size = (*current_buffer)->data_size() - current_buffer_offset;
  return true;
}

bool SeekableBuffer::Append(const scoped_refptr<DataBuffer>& buffer_in) {
  // Later buffers affect the time only when the read position reaches them.
  if (buffers_.empty() && buffer_in->timestamp() != kNoTimestamp)
    current_time_ = buffer_in->timestamp();

  buffers_.push_back(buffer_in);

  // The position is at end() only if the queue was empty. std::list keeps that iterator valid
  // across push_back(), and begin() is now the buffer just added.
  if (current_buffer_ == buffers_.end()) {
    DCHECK_EQ(0, forward_bytes_);
    current_buffer_ = buffers_.begin();
  }

  forward_bytes_ += buffer_in->data_size();
  // With a capacity of 4096, exactly 4096 unread bytes already return false.
  return forward_bytes_ < forward_capacity_;
}

bool SeekableBuffer::Append(const uint8_t* data, int size) {
  if (size > 0)
    return Append(DataBuffer::CopyFrom(data, size));
  return forward_bytes_ < forward_capacity_;
}

bool SeekableBuffer::Seek(int32_t offset) {
  if (offset > 0)
    return SeekForward(offset);
  if (offset < 0) {
    // The magnitude of the most negative offset has no int representation;
    // no buffer retains that many bytes anyway.
    if (offset == std::numeric_limits<int32_t>::min())
      return false;
    return SeekBackward(-offset);
  }
  return true;
}

bool SeekableBuffer::SeekForward(int size) {
  // Checked first so that a refused seek moves nothing, where InternalRead() would stop short.
  if (size > forward_bytes_)
    return false;
  const int taken = InternalRead(nullptr, size, true, 0);
  DCHECK_EQ(taken, size);
  return true;
}

bool SeekableBuffer::SeekBackward(int size) {
  if (size > backward_bytes_)
    return false;
  int taken = 0;
  // From 50 bytes into the second of two 100-byte buffers, seeking back 70 takes 50 there, steps
  // to the end of the first and takes 20 more. An empty buffer on the way contributes 0 bytes.
  while (taken < size) {
    DCHECK(current_buffer_ != buffers_.end());
    const int consumed = std::min(size - taken, current_buffer_offset_);
    current_buffer_offset_ -= consumed;
    taken += consumed;
    forward_bytes_ += consumed;
    backward_bytes_ -= consumed;
    DCHECK_GE(backward_bytes_, 0);

    if (current_buffer_offset_ == 0) {
      if (current_buffer_ == buffers_.begin())
        break;
      --current_buffer_;
      current_buffer_offset_ = (*current_buffer_)->data_size();
    }
  }
  UpdateCurrentTime(current_buffer_, current_buffer_offset_);
  DCHECK_EQ(taken, size);
  return true;
}

void SeekableBuffer::EvictBackwardBuffers() {
  // Dropping whole buffers can go below the capacity: with a capacity of 100 and two passed
  // 80-byte buffers, one eviction takes 160 down to 80.
  while (backward_bytes_ > backward_capacity_) {
    BufferQueue::iterator i = buffers_.begin();
    if (i == current_buffer_)
      break;
    backward_bytes_ -= (*i)->data_size();
    DCHECK_GE(backward_bytes_, 0);
    buffers_.erase(i);
  }
}

// Uses up the forward offset first, then takes bytes across buffers. With 8-byte buffers, a size
// of 10 and an offset of 5, it skips 5, takes 3 from the first and 7 from the second.
int SeekableBuffer::InternalRead(uint8_t* data, int size, bool advance_position,
                                 int forward_offset) {
  int taken = 0;
  BufferQueue::iterator current_buffer = current_buffer_;
  int current_buffer_offset = current_buffer_offset_;
  int bytes_to_skip = forward_offset;

  while (taken < size && current_buffer != buffers_.end()) {
    const scoped_refptr<DataBuffer>& buffer = *current_buffer;
    const int remaining_bytes_in_buffer = buffer->data_size() - current_buffer_offset;

    if (bytes_to_skip == 0) {
      const int copied = std::min(size - taken, remaining_bytes_in_buffer);
      if (data)
        memcpy(data + taken, buffer->data() + current_buffer_offset, copied);
      taken += copied;
      current_buffer_offset += copied;
    } else {
      const int skipped = std::min(remaining_bytes_in_buffer, bytes_to_skip);
      current_buffer_offset += skipped;
      bytes_to_skip -= skipped;
    }

    if (current_buffer_offset == buffer->data_size()) {
      // Bring the time to this buffer's end: the next one may carry none.
      if (advance_position)
        UpdateCurrentTime(current_buffer, current_buffer_offset);

      BufferQueue::iterator next = current_buffer;
      ++next;
      // Stay at the end of the last buffer: a later Append() is then read from here, and
      // SeekBackward() has a buffer to step back through.
      if (next == buffers_.end())
        break;
      current_buffer = next;
      current_buffer_offset = 0;
    }
  }

  if (advance_position) {
    forward_bytes_ -= taken;
    backward_bytes_ += taken;
    DCHECK_GE(forward_bytes_, 0);
    DCHECK(current_buffer_ != buffers_.end() || forward_bytes_ == 0);

    // Store the position before evicting, since eviction stops at current_buffer_ and would
    // otherwise keep buffers just passed.
    current_buffer_ = current_buffer;
    current_buffer_offset_ = current_buffer_offset;

    UpdateCurrentTime(current_buffer_, current_buffer_offset_);
    EvictBackwardBuffers();
  }

  return taken;
}

// Interpolates linearly, multiplying before the integer division to keep precision: timestamp 5
// us, duration 1000 us and offset 25 of 100 bytes give 255 us. Without a timestamp the previous
// time stands.
void SeekableBuffer::UpdateCurrentTime(BufferQueue::iterator buffer, int offset) {
  if (buffer == buffers_.end() || (*buffer)->timestamp() == kNoTimestamp)
    return;
  // An empty buffer spans no bytes; its position is its timestamp.
  int64_t time_offset = 0;
  if ((*buffer)->data_size() > 0)
    time_offset = ((*buffer)->duration().InMicroseconds() * offset) / (*buffer)->data_size();
  current_time_ = (*buffer)->timestamp() + base::TimeDelta::FromMicroseconds(time_offset);
}

}  // namespace media
