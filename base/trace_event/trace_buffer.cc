/*
 * Stores trace events in chunks that are lent to writers and later handed back. GetChunk gives
 * away ownership and leaves a null slot; ReturnChunk refills the slot under the same index, so
 * callers must keep that index with the chunk. The ring buffer lends its oldest chunk again, while
 * the vector buffer keeps appending. An event handle resolves only while its chunk is back in the
 * buffer with an unchanged sequence number.
 */
#include "base/trace_event/trace_buffer.h"

#include <atomic>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/trace_event/trace_event_memory_overhead.h"

namespace base {
namespace trace_event {

namespace {

// Sequence numbers are unique across buffers, so a handle into a flushed
// buffer never names an event of a later one. 0 means "no event".
uint32_t NextChunkSeq() {
  static std::atomic<uint32_t> next_seq{1};
  // Relaxed order is enough, since only the number must be unique and no other data is published
  // through it. When the counter wraps to 0, a second step skips the reserved value.
  uint32_t seq = next_seq.fetch_add(1, std::memory_order_relaxed);
  if (seq == 0)
    seq = next_seq.fetch_add(1, std::memory_order_relaxed);
  return seq;
}

class TraceBufferRingBuffer : public TraceBuffer {
 public:
  explicit TraceBufferRingBuffer(size_t max_chunks)
      : max_chunks_(max_chunks),
        recyclable_chunks_queue_(new size_t[queue_capacity()]),
        queue_head_(0),
        queue_tail_(max_chunks),
        current_iteration_index_(0) {
    // Reserves pointers only; chunks are created when first lent. The queue starts full: with 3
    // chunks its capacity is 4, slots 0 to 2 hold 0, 1, 2, the head is 0 and the tail 3.
    chunks_.reserve(max_chunks);
    for (size_t i = 0; i < max_chunks; ++i)
      recyclable_chunks_queue_[i] = i;
  }

  std::unique_ptr<TraceBufferChunk> GetChunk(size_t* index) override {
    // Fails only when all |max_chunks_| chunks are lent out at once.
    CHECK(!QueueIsEmpty());
    *index = recyclable_chunks_queue_[queue_head_];
    queue_head_ = NextQueueIndex(queue_head_);
    // Taking a chunk restarts the NextChunk() walk at the oldest chunk left, so a walk must not be
    // mixed with GetChunk().
    current_iteration_index_ = queue_head_;

    // Unused indexes leave the queue in ascending order, so this grows the vector by one at a time
    // and stays within the reserved space.
    if (*index >= chunks_.size())
      chunks_.resize(*index + 1);

    TraceBufferChunk* chunk = chunks_[*index].release();
    // A recycled chunk gets a new sequence number, so handles to its overwritten events stop
    // resolving.
    if (chunk)
      chunk->Reset(NextChunkSeq());
    else
      chunk = new TraceBufferChunk(NextChunkSeq());
    return std::unique_ptr<TraceBufferChunk>(chunk);
  }

  void ReturnChunk(size_t index, std::unique_ptr<TraceBufferChunk> chunk) override {
    CHECK(!QueueIsFull());
    CHECK(chunk);
    CHECK_LT(index, chunks_.size());
    // Only a lent slot is null, so this catches a chunk returned twice or under the wrong index.
    CHECK(!chunks_[index]);
    chunks_[index] = std::move(chunk);
    // Age is counted from the return: if chunks 0 and 1 are out and 1 comes back first, 1 is
    // recycled before 0.
    recyclable_chunks_queue_[queue_tail_] = index;
    queue_tail_ = NextQueueIndex(queue_tail_);
  }

  bool IsFull() const override { return false; }
  size_t Size() const override { return chunks_.size() * TraceBufferChunk::kTraceBufferChunkSize; }
  size_t Capacity() const override { return max_chunks_ * TraceBufferChunk::kTraceBufferChunkSize; }

  TraceEvent* GetEventByHandle(TraceEventHandle handle) override {
    if (handle.chunk_index >= chunks_.size())
      return nullptr;
    TraceBufferChunk* chunk = chunks_[handle.chunk_index].get();
    // A null slot means the chunk is lent out; a different number means it has been recycled since
    // the handle was made.
    if (!chunk || chunk->seq() != handle.chunk_seq)
      return nullptr;
    return chunk->GetEventAt(handle.event_index);
  }

  const TraceBufferChunk* NextChunk() override {
    if (chunks_.empty())
      return nullptr;
    // Walks from head to tail without removing anything. Lent chunks are not in the queue, so they
    // are not visited.
    while (current_iteration_index_ != queue_tail_) {
      size_t chunk_index = recyclable_chunks_queue_[current_iteration_index_];
      current_iteration_index_ = NextQueueIndex(current_iteration_index_);
      if (chunk_index >= chunks_.size())  // Never created.
        continue;
      // An index below the vector's size has been lent before, and being in the queue means it was
      // returned, so the slot is filled.
      DCHECK(chunks_[chunk_index]);
      return chunks_[chunk_index].get();
    }
    return nullptr;
  }

  void EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) override {
    overhead->Add("TraceBufferRingBuffer", sizeof(*this));
    for (size_t queue_index = queue_head_; queue_index != queue_tail_;
         queue_index = NextQueueIndex(queue_index)) {
      size_t chunk_index = recyclable_chunks_queue_[queue_index];
      if (chunk_index >= chunks_.size())
        continue;
      chunks_[chunk_index]->EstimateTraceMemoryOverhead(overhead);
    }
  }

 private:
  bool QueueIsEmpty() const { return queue_head_ == queue_tail_; }
  // With capacity 4, head 3 and tail 1, the size is 1 + 4 - 3 = 2. Equal indexes give the capacity
  // instead of 0, so emptiness is tested separately.
  size_t QueueSize() const {
    return queue_tail_ > queue_head_ ? queue_tail_ - queue_head_
                                     : queue_tail_ + queue_capacity() - queue_head_;
  }
  bool QueueIsFull() const { return QueueSize() == queue_capacity() - 1; }
  // One more than the chunk count, so that a full queue never looks empty.
  size_t queue_capacity() const { return max_chunks_ + 1; }
  size_t NextQueueIndex(size_t index) const {
    index++;
    if (index >= queue_capacity())
      index = 0;
    return index;
  }

  size_t max_chunks_;
  std::vector<std::unique_ptr<TraceBufferChunk>> chunks_;
  std::unique_ptr<size_t[]> recyclable_chunks_queue_;
  size_t queue_head_;
  size_t queue_tail_;
  size_t current_iteration_index_;

  DISALLOW_COPY_AND_ASSIGN(TraceBufferRingBuffer);
};

class TraceBufferVector : public TraceBuffer {
 public:
  explicit TraceBufferVector(size_t max_chunks)
      : in_flight_chunk_count_(0), current_iteration_index_(0), max_chunks_(max_chunks) {
    chunks_.reserve(max_chunks_);
  }

  std::unique_ptr<TraceBufferChunk> GetChunk(size_t* index) override {
    // Never refuses: metadata and late writers take chunks past the limit.
    *index = chunks_.size();
    // The null placeholder claims the index, so another GetChunk() before the return gets a
    // different one.
    chunks_.push_back(nullptr);
    ++in_flight_chunk_count_;
    return std::unique_ptr<TraceBufferChunk>(new TraceBufferChunk(NextChunkSeq()));
  }

  void ReturnChunk(size_t index, std::unique_ptr<TraceBufferChunk> chunk) override {
    DCHECK_GT(in_flight_chunk_count_, 0u);
    DCHECK_LT(index, chunks_.size());
    DCHECK(!chunks_[index]);
    --in_flight_chunk_count_;
    chunks_[index] = std::move(chunk);
  }

  // Lent chunks count too, as their placeholders are already in the vector.
  bool IsFull() const override { return chunks_.size() >= max_chunks_; }
  // Counts whole chunks, filled or not: 3 chunks make 192 events.
  size_t Size() const override { return chunks_.size() * TraceBufferChunk::kTraceBufferChunkSize; }
  size_t Capacity() const override { return max_chunks_ * TraceBufferChunk::kTraceBufferChunkSize; }

  TraceEvent* GetEventByHandle(TraceEventHandle handle) override {
    if (handle.chunk_index >= chunks_.size())
      return nullptr;
    TraceBufferChunk* chunk = chunks_[handle.chunk_index].get();
    if (!chunk || chunk->seq() != handle.chunk_seq)
      return nullptr;
    return chunk->GetEventAt(handle.event_index);
  }

  const TraceBufferChunk* NextChunk() override {
    // The cursor only moves forward, so the buffer can be walked once.
    while (current_iteration_index_ < chunks_.size()) {
      // Skip chunks still lent out.
      const TraceBufferChunk* chunk = chunks_[current_iteration_index_++].get();
      if (chunk)
        return chunk;
    }
    return nullptr;
  }

  void EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) override {
    // The constructor reserved room for |max_chunks_| pointers, but only the slots in use count as
    // resident.
    const size_t chunks_ptr_vector_allocated_size =
        sizeof(*this) + max_chunks_ * sizeof(decltype(chunks_)::value_type);
    const size_t chunks_ptr_vector_resident_size =
        sizeof(*this) + chunks_.size() * sizeof(decltype(chunks_)::value_type);
    overhead->Add("TraceBufferVector", chunks_ptr_vector_allocated_size,
                  chunks_ptr_vector_resident_size);
    for (size_t i = 0; i < chunks_.size(); ++i) {
      TraceBufferChunk* chunk = chunks_[i].get();
      if (chunk)
        chunk->EstimateTraceMemoryOverhead(overhead);
    }
  }

 private:
  size_t in_flight_chunk_count_;
  size_t current_iteration_index_;
  size_t max_chunks_;
  std::vector<std::unique_ptr<TraceBufferChunk>> chunks_;

  DISALLOW_COPY_AND_ASSIGN(TraceBufferVector);
};

}  // namespace

TraceBufferChunk::TraceBufferChunk(uint32_t seq) : next_free_(0), seq_(seq) {}

TraceBufferChunk::~TraceBufferChunk() {}

void TraceBufferChunk::Reset(uint32_t new_seq) {
  // Slots from |next_free_| on were not handed out since the last reset, so they need no clearing.
  for (size_t i = 0; i < next_free_; ++i)
    chunk_[i].Reset();
  next_free_ = 0;
  seq_ = new_seq;
  // The estimate describes the events just dropped; keeping it would leave its event count above
  // size() and trip the check in EstimateTraceMemoryOverhead().
  cached_overhead_estimate_.reset();
}

TraceEvent* TraceBufferChunk::AddTraceEvent(size_t* event_index) {
  // Callers must test IsFull() first: the last valid index is 63, and handing it out makes the
  // chunk full.
  DCHECK(!IsFull());
  *event_index = next_free_++;
  return &chunk_[*event_index];
}

void TraceBufferChunk::EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) {
  if (!cached_overhead_estimate_) {
    cached_overhead_estimate_.reset(new TraceEventMemoryOverhead);
    // The slot array is left out because used and unused slots are added separately below.
    cached_overhead_estimate_->Add("TraceBufferChunk", sizeof(*this) - sizeof(chunk_));
  }

  // The cached event count marks where to resume. If 10 events were estimated earlier and 25 exist
  // now, only indexes 10 to 24 are visited, and 39 slots are reported as unused.
  const size_t num_cached_estimated_events =
      cached_overhead_estimate_->GetCount(TraceEvent::kOverheadTypeName);
  DCHECK_LE(num_cached_estimated_events, size());

  // A full chunk gains no more events, so its finished estimate is reused as it is.
  if (IsFull() && num_cached_estimated_events == size()) {
    overhead->Update(*cached_overhead_estimate_);
    return;
  }

  for (size_t i = num_cached_estimated_events; i < size(); ++i)
    chunk_[i].EstimateTraceMemoryOverhead(cached_overhead_estimate_.get());

  if (IsFull()) {
    // Adds the cache's own size once: later calls on the full chunk return early above.
    cached_overhead_estimate_->AddSelf();
  } else {
    // The unused slots change as the chunk fills, so they are not cached.
    const size_t num_unused_trace_events = capacity() - size();
    overhead->Add("TraceEvent (unused)", num_unused_trace_events * sizeof(TraceEvent));
  }

  overhead->Update(*cached_overhead_estimate_);
}

// static
TraceBuffer* TraceBuffer::CreateTraceBufferRingBuffer(size_t max_chunks) {
  return new TraceBufferRingBuffer(max_chunks);
}

// static
TraceBuffer* TraceBuffer::CreateTraceBufferVectorOfSize(size_t max_chunks) {
  return new TraceBufferVector(max_chunks);
}

TraceResultBuffer::TraceResultBuffer() : append_comma_(false) {}

TraceResultBuffer::~TraceResultBuffer() {}

void TraceResultBuffer::SetOutputCallback(const OutputCallback& json_chunk_callback) {
  output_callback_ = json_chunk_callback;
}

void TraceResultBuffer::AddFragment(const std::string& trace_fragment) {
  // The flag is not cleared again, so one object serves one array. "A" then "B" gives three
  // callback runs: "A", ",", "B". An empty fragment still counts as one, and the enclosing
  // brackets are left to the caller.
  if (append_comma_)
    output_callback_.Run(",");
  append_comma_ = true;
  output_callback_.Run(trace_fragment);
}

}  // namespace trace_event
}  // namespace base
