#ifndef MEDIA_BASE_SEEKABLE_BUFFER_H_
#define MEDIA_BASE_SEEKABLE_BUFFER_H_

#include <stdint.h>

#include <list>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace media {

class DataBuffer;

// A byte FIFO over a queue of DataBuffers. Bytes already read stay queued up
// to the backward capacity so that the reader can seek back over them;
// unread bytes are never dropped. The media time of the read position is
// interpolated from the timestamps and durations of the queued buffers.
// Not thread safe.
class SeekableBuffer {
 public:
  // The forward capacity limits nothing: it is the level of unread bytes at
  // which Append() starts reporting the buffer full.
  SeekableBuffer(int backward_capacity, int forward_capacity);
  ~SeekableBuffer();

  void Clear();

  // Copies up to |size| unread bytes into |data| and moves past them;
  // returns how many.
  int Read(uint8_t* data, int size);

  // Like Read() from |forward_offset| bytes past the read position, without
  // moving.
  int Peek(uint8_t* data, int size, int forward_offset);
  int Peek(uint8_t* data, int size) { return Peek(data, size, 0); }

  // Points |data| and |size| at the contiguous unread bytes of the buffer
  // that holds the next unread byte, without copying. False when nothing is
  // unread.
  bool GetCurrentChunk(const uint8_t** data, int* size) const;

  // Queues |buffer_in| itself (no copy). Returns whether the unread bytes are
  // still below the forward capacity; the bytes are appended either way.
  bool Append(const scoped_refptr<DataBuffer>& buffer_in);

  // Copies |size| bytes into a new buffer and queues it.
  bool Append(const uint8_t* data, int size);

  // Moves the read position by |offset| bytes, back when negative. False,
  // with nothing changed, when the move passes the unread or retained bytes.
  bool Seek(int32_t offset);

  int forward_bytes() const { return forward_bytes_; }
  int backward_bytes() const { return backward_bytes_; }

  // kNoTimestamp until a timestamped buffer is queued.
  base::TimeDelta current_time() const { return current_time_; }

 private:
  typedef std::list<scoped_refptr<DataBuffer>> BufferQueue;

  // Drops whole buffers from the front while more than the backward capacity
  // is retained; the buffer holding the read position always stays.
  void EvictBackwardBuffers();

  // Passes over bytes without copying when |data| is null.
  int InternalRead(uint8_t* data, int size, bool advance_position, int forward_offset);

  bool SeekForward(int size);
  bool SeekBackward(int size);

  void UpdateCurrentTime(BufferQueue::iterator buffer, int offset);

  BufferQueue::iterator current_buffer_;
  BufferQueue buffers_;
  int current_buffer_offset_;

  int backward_capacity_;
  int backward_bytes_;

  int forward_capacity_;
  int forward_bytes_;

  base::TimeDelta current_time_;

  DISALLOW_COPY_AND_ASSIGN(SeekableBuffer);
};

}  // namespace media

#endif  // MEDIA_BASE_SEEKABLE_BUFFER_H_
