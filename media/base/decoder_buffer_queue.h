#ifndef MEDIA_BASE_DECODER_BUFFER_QUEUE_H_
#define MEDIA_BASE_DECODER_BUFFER_QUEUE_H_

#include <stddef.h>

#include <deque>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace media {

class DecoderBuffer;

// A FIFO of DecoderBuffers that keeps the number of data bytes queued and
// the duration they span.
//
// Buffers without a timestamp, or stamped earlier than one already accepted,
// are queued and returned like the others but do not count towards the
// duration.
class DecoderBufferQueue {
 public:
  DecoderBufferQueue();
  ~DecoderBufferQueue();

  // |buffer| must not be end of stream.
  void Push(const scoped_refptr<DecoderBuffer>& buffer);

  // The queue must not be empty.
  scoped_refptr<DecoderBuffer> Pop();

  // Empties the queue and forgets every timestamp seen.
  void Clear();

  bool IsEmpty();

  // The span from the first to the last in-order timestamp; the duration of
  // the last buffer is not added.
  base::TimeDelta Duration();

  // Data bytes queued; side data does not count.
  size_t data_size() const { return data_size_; }

 private:
  typedef std::deque<scoped_refptr<DecoderBuffer>> Queue;
  Queue queue_;

  // The buffers of |queue_| whose timestamps arrived in non-decreasing
  // order; only they are measured by Duration().
  Queue in_order_queue_;

  // The timestamp last accepted into |in_order_queue_|.
  base::TimeDelta earliest_valid_timestamp_;

  size_t data_size_;

  DISALLOW_COPY_AND_ASSIGN(DecoderBufferQueue);
};

}  // namespace media

#endif  // MEDIA_BASE_DECODER_BUFFER_QUEUE_H_
