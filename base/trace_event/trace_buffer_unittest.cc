/*
 * Tests the two kinds of trace buffer, a single chunk and the result buffer through their public
 * calls. Most buffer tests follow the same cycle: GetChunk lends a chunk and reports its index,
 * events are added, and ReturnChunk gives the chunk back by move. A handle made of sequence
 * number, chunk index and event index then shows whether an event can still be found. The sequence
 * number matters most, because indices repeat when a chunk is reused or a new buffer is created.
 */
#include "base/trace_event/trace_buffer.h"

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/trace_event/trace_event_memory_overhead.h"
#include "base/trace_event/trace_event_memory_overhead_test_util.h"
#include "base/trace_event/trace_log.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

// Puts a fixed instant event without arguments into a slot. The tests look at whether events exist
// and how many there are, not at these values.
void FillEvent(TraceEvent* event) {
  event->Initialize(1, TimeTicks::FromInternalValue(1), ThreadTicks(), 'I',
                    TraceLog::GetCategoryGroupEnabled("cat"), "name", nullptr, 0, 0, 0, nullptr,
                    nullptr, nullptr, nullptr, TRACE_EVENT_FLAG_NONE);
}

// Builds the handle by hand from the three numbers a test has collected, so a test can keep it
// after the chunk has been moved back or its buffer replaced.
TraceEventHandle HandleFor(uint32_t seq, size_t chunk_index, size_t event_index) {
  TraceEventHandle handle;
  handle.chunk_seq = seq;
  handle.chunk_index = static_cast<unsigned>(chunk_index);
  handle.event_index = static_cast<unsigned>(event_index);
  return handle;
}

TEST(TraceBufferTest, RingBufferReusesOldestChunk) {
  std::unique_ptr<TraceBuffer> buffer(TraceBuffer::CreateTraceBufferRingBuffer(2));
  size_t index0, index1;
  std::unique_ptr<TraceBufferChunk> chunk0 = buffer->GetChunk(&index0);
  std::unique_ptr<TraceBufferChunk> chunk1 = buffer->GetChunk(&index1);
  EXPECT_EQ(0u, index0);
  EXPECT_EQ(1u, index1);
  // Saved now because chunk0 is moved into the buffer below and can no longer be asked for its
  // number.
  const uint32_t first_seq = chunk0->seq();
  EXPECT_NE(0u, first_seq);
  EXPECT_NE(first_seq, chunk1->seq());

  size_t event_index;
  FillEvent(chunk0->AddTraceEvent(&event_index));
  TraceEventHandle old_handle = HandleFor(chunk0->seq(), index0, event_index);
  buffer->ReturnChunk(index0, std::move(chunk0));
  buffer->ReturnChunk(index1, std::move(chunk1));
  EXPECT_TRUE(buffer->GetEventByHandle(old_handle));
  EXPECT_FALSE(buffer->IsFull());
  // Two chunks of 64 events each give 128.
  EXPECT_EQ(128u, buffer->Size());
  EXPECT_EQ(128u, buffer->Capacity());

  // Both chunks are back, and index 0 was returned first, so it is lent next. It comes back empty
  // and renumbered, which is what makes the old handle stale.
  size_t reused_index;
  std::unique_ptr<TraceBufferChunk> reused = buffer->GetChunk(&reused_index);
  EXPECT_EQ(0u, reused_index);
  EXPECT_NE(first_seq, reused->seq());
  EXPECT_EQ(0u, reused->size());
  // The chunk is lent out, and when back it has another sequence number.
  EXPECT_FALSE(buffer->GetEventByHandle(old_handle));
  buffer->ReturnChunk(reused_index, std::move(reused));
  EXPECT_FALSE(buffer->GetEventByHandle(old_handle));
}

TEST(TraceBufferTest, RingBufferWithAllChunksLentCannotLend) {
  std::unique_ptr<TraceBuffer> buffer(TraceBuffer::CreateTraceBufferRingBuffer(1));
  size_t index;
  std::unique_ptr<TraceBufferChunk> chunk = buffer->GetChunk(&index);
  // The death test runs its statement in a child process, so the failing call does not end the
  // test run. The one chunk is still held here, leaving nothing to lend.
  EXPECT_DEATH(buffer->GetChunk(&index), "QueueIsEmpty");
}

TEST(TraceBufferTest, RingBufferWalksReturnedChunksOldestFirst) {
  std::unique_ptr<TraceBuffer> buffer(TraceBuffer::CreateTraceBufferRingBuffer(4));
  EXPECT_FALSE(buffer->NextChunk());
  size_t index0, index1;
  std::unique_ptr<TraceBufferChunk> chunk0 = buffer->GetChunk(&index0);
  std::unique_ptr<TraceBufferChunk> chunk1 = buffer->GetChunk(&index1);
  // The raw pointers are taken before the moves below, which leave chunk0 and chunk1 null. Index 1
  // goes back first, so the walk must follow the order of return and not the index.
  const TraceBufferChunk* first = chunk1.get();
  const TraceBufferChunk* second = chunk0.get();
  buffer->ReturnChunk(index1, std::move(chunk1));
  buffer->ReturnChunk(index0, std::move(chunk0));
  // Indices 2 and 3 were never created and are skipped.
  EXPECT_EQ(first, buffer->NextChunk());
  EXPECT_EQ(second, buffer->NextChunk());
  EXPECT_FALSE(buffer->NextChunk());
}

TEST(TraceBufferTest, VectorBufferReportsFullButStillLends) {
  std::unique_ptr<TraceBuffer> buffer(TraceBuffer::CreateTraceBufferVectorOfSize(4));
  std::vector<std::unique_ptr<TraceBufferChunk>> chunks;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(buffer->IsFull());
    size_t index;
    chunks.push_back(buffer->GetChunk(&index));
    EXPECT_EQ(i, index);
    if (i > 0) {
      EXPECT_NE(chunks[i - 1]->seq(), chunks[i]->seq());
    }
  }
  // Four chunks reach the requested size, yet a fifth is still lent at index 4. Size then counts 5
  // * 64 = 320 events while Capacity stays at 4 * 64 = 256.
  EXPECT_TRUE(buffer->IsFull());
  size_t index;
  chunks.push_back(buffer->GetChunk(&index));
  EXPECT_EQ(4u, index);
  EXPECT_EQ(5u * 64, buffer->Size());
  EXPECT_EQ(4u * 64, buffer->Capacity());

  // Chunk 1 stays lent out and is skipped by the walk.
  const TraceBufferChunk* expected[] = {chunks[0].get(), chunks[2].get()};
  buffer->ReturnChunk(0, std::move(chunks[0]));
  buffer->ReturnChunk(2, std::move(chunks[2]));
  EXPECT_EQ(expected[0], buffer->NextChunk());
  EXPECT_EQ(expected[1], buffer->NextChunk());
  // Chunks 3 and 4 are lent out as well, so the walk ends after chunk 2.
  EXPECT_FALSE(buffer->NextChunk());
}

// A handle into a flushed buffer must not find an event of the next one.
TEST(TraceBufferTest, SequenceNumbersDifferAcrossBuffers) {
  std::unique_ptr<TraceBuffer> old_buffer(TraceBuffer::CreateTraceBufferVectorOfSize(4));
  size_t index;
  std::unique_ptr<TraceBufferChunk> old_chunk = old_buffer->GetChunk(&index);
  size_t event_index;
  FillEvent(old_chunk->AddTraceEvent(&event_index));
  TraceEventHandle old_handle = HandleFor(old_chunk->seq(), index, event_index);

  std::unique_ptr<TraceBuffer> buffers[] = {
      std::unique_ptr<TraceBuffer>(TraceBuffer::CreateTraceBufferVectorOfSize(4)),
      std::unique_ptr<TraceBuffer>(TraceBuffer::CreateTraceBufferRingBuffer(4))};
  for (auto& buffer : buffers) {
    std::unique_ptr<TraceBufferChunk> chunk = buffer->GetChunk(&index);
    // The new chunk sits at the same index as the old one, and its first event fills the same
    // slot. Only the sequence number can tell the two events apart, so the lookup below really
    // tests it.
    EXPECT_EQ(old_handle.chunk_index, index);
    FillEvent(chunk->AddTraceEvent(&event_index));
    buffer->ReturnChunk(index, std::move(chunk));
    EXPECT_FALSE(buffer->GetEventByHandle(old_handle));
  }
}

TEST(TraceBufferTest, FullChunkAnswersEstimateFromCache) {
  TraceBufferChunk chunk(1);
  size_t event_index;
  for (size_t i = 0; i < TraceBufferChunk::kTraceBufferChunkSize / 2; ++i)
    FillEvent(chunk.AddTraceEvent(&event_index));

  // Half of 64 slots are filled: 32 events are counted one by one, while the unused rest appears
  // as a single entry.
  TraceEventMemoryOverhead half;
  chunk.EstimateTraceMemoryOverhead(&half);
  EXPECT_EQ(32u, GetOverheadCountByName(half, "TraceEvent"));
  EXPECT_EQ(1u, GetOverheadCountByName(half, "TraceEvent (unused)"));
  EXPECT_EQ(1u, GetOverheadCountByName(half, "TraceBufferChunk"));

  while (!chunk.IsFull())
    FillEvent(chunk.AddTraceEvent(&event_index));
  TraceEventMemoryOverhead full;
  chunk.EstimateTraceMemoryOverhead(&full);
  EXPECT_EQ(64u, GetOverheadCountByName(full, "TraceEvent"));
  EXPECT_EQ(0u, GetOverheadCountByName(full, "TraceEvent (unused)"));

  // Touching the events now would count them again; the cache does not.
  chunk.GetEventAt(0)->Reset();
  // A fresh object keeps this call's counts apart from the earlier ones. The 64 events are still
  // reported after the reset, together with one entry for the cached estimate itself.
  TraceEventMemoryOverhead again;
  chunk.EstimateTraceMemoryOverhead(&again);
  EXPECT_EQ(64u, GetOverheadCountByName(again, "TraceEvent"));
  EXPECT_EQ(1u, GetOverheadCountByName(again, "TraceEventMemoryOverhead"));
}

// The brackets mark where each callback call begins and ends, so the output shows the number of
// calls as well as the text.
void AppendTo(std::string* out, const std::string& fragment) {
  *out += "[" + fragment + "]";
}

TEST(TraceBufferTest, ResultBufferSeparatesFragments) {
  std::string out;
  TraceResultBuffer result;
  // Unretained stores a bare pointer, so the string must outlive the callback. It does, since it
  // is declared before the result buffer and destroyed after it.
  result.SetOutputCallback(Bind(&AppendTo, Unretained(&out)));
  result.AddFragment("a");
  result.AddFragment("b");
  // The comma arrives in a call of its own, and only between fragments.
  EXPECT_EQ("[a][,][b]", out);
}

}  // namespace

}  // namespace trace_event
}  // namespace base
