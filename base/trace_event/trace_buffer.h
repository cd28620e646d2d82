#ifndef BASE_TRACE_EVENT_TRACE_BUFFER_H_
#define BASE_TRACE_EVENT_TRACE_BUFFER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/logging.h"
#include "base/macros.h"
#include "base/trace_event/trace_event_impl.h"

namespace base {
namespace trace_event {

class TraceEventMemoryOverhead;

// 64 event slots, filled by one holder without a lock and reused in place.
class TraceBufferChunk {
 public:
  static const size_t kTraceBufferChunkSize = 64;
  // The largest chunk index a handle can hold.
  static const size_t kMaxChunkIndex = (1u << 26) - 1;

  explicit TraceBufferChunk(uint32_t seq);
  ~TraceBufferChunk();

  void Reset(uint32_t new_seq);
  TraceEvent* AddTraceEvent(size_t* event_index);
  bool IsFull() const { return next_free_ == kTraceBufferChunkSize; }

  uint32_t seq() const { return seq_; }
  size_t capacity() const { return kTraceBufferChunkSize; }
  size_t size() const { return next_free_; }

  TraceEvent* GetEventAt(size_t index) {
    DCHECK_LT(index, size());
    return &chunk_[index];
  }
  const TraceEvent* GetEventAt(size_t index) const {
    DCHECK_LT(index, size());
    return &chunk_[index];
  }

  void EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead);

 private:
  size_t next_free_;
  std::unique_ptr<TraceEventMemoryOverhead> cached_overhead_estimate_;
  TraceEvent chunk_[kTraceBufferChunkSize];
  uint32_t seq_;

  DISALLOW_COPY_AND_ASSIGN(TraceBufferChunk);
};

// Owns the chunks of one recording and lends them out whole. Used with the
// trace log's lock held.
class TraceBuffer {
 public:
  virtual ~TraceBuffer() {}

  virtual std::unique_ptr<TraceBufferChunk> GetChunk(size_t* index) = 0;
  virtual void ReturnChunk(size_t index, std::unique_ptr<TraceBufferChunk> chunk) = 0;

  virtual bool IsFull() const = 0;
  virtual size_t Size() const = 0;
  virtual size_t Capacity() const = 0;
  virtual TraceEvent* GetEventByHandle(TraceEventHandle handle) = 0;

  // Walks the returned chunks in order; null at the end.
  virtual const TraceBufferChunk* NextChunk() = 0;

  virtual void EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) = 0;

  // Recycles its oldest chunk forever; never full.
  static TraceBuffer* CreateTraceBufferRingBuffer(size_t max_chunks);
  // Grows to |max_chunks| and then reports full, though it still lends.
  static TraceBuffer* CreateTraceBufferVectorOfSize(size_t max_chunks);
};

// Joins flushed fragments of trace events into the body of one JSON array.
class TraceResultBuffer {
 public:
  using OutputCallback = Callback<void(const std::string&)>;

  TraceResultBuffer();
  ~TraceResultBuffer();

  void SetOutputCallback(const OutputCallback& json_chunk_callback);

  // Outputs "," before every fragment but the first, then the fragment.
  void AddFragment(const std::string& trace_fragment);

 private:
  OutputCallback output_callback_;
  bool append_comma_;

  DISALLOW_COPY_AND_ASSIGN(TraceResultBuffer);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_TRACE_BUFFER_H_
