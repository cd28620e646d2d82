/*
 * Checks that histograms written into a block of plain memory can be rebuilt, shared and refused
 * through separate allocators over that same memory. The first allocator built over a zeroed
 * segment lays it out and later ones adopt its contents, so one process can play both writer and
 * reader. The two sides meet through a record reference, or through the queue that
 * FinalizeHistogram and the factories feed. StatisticsRecorder is shared by the whole process,
 * which is why the tests use distinct histogram names.
 */
#include "base/metrics/persistent_histogram_allocator.h"

#include <string.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/metrics/bucket_ranges.h"
#include "base/metrics/histogram.h"
#include "base/metrics/persistent_sample_map.h"
#include "base/metrics/sample_map.h"
#include "base/metrics/sparse_histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "gtest/gtest.h"

namespace base {

namespace {

const size_t kSegmentSize = 64 << 10;

// Histograms built over a segment point into it for good: the memory is
// never freed, and stays reachable so leak checkers know it is deliberate.
void* NewSegmentMemory() {
  static std::vector<uint64_t*>* const segments = new std::vector<uint64_t*>;
  // The trailing () zeroes the array, which a new segment needs: a free pointer of 0 means "not
  // laid out yet", and other non-zero header fields would then mark it corrupt. 65536 / 8 gives
  // 8192 elements, and uint64_t keeps the base 8-aligned.
  segments->push_back(new uint64_t[kSegmentSize / 8]());
  return segments->back();
}

// May be called again on the same memory to get a second, independent view of one segment. A page
// size of 0 makes the whole segment a single page. Destroying the allocator leaves the memory in
// place.
std::unique_ptr<PersistentMemoryAllocator> MakeSegment(void* memory) {
  return std::unique_ptr<PersistentMemoryAllocator>(
      new PersistentMemoryAllocator(memory, kSegmentSize, 0, "", false));
}

const BucketRanges* ExponentialRanges(int minimum, int maximum, size_t bucket_count) {
  // n buckets need n + 1 bounds, so 10 buckets take 11.
  BucketRanges* ranges = new BucketRanges(bucket_count + 1);
  Histogram::InitializeBucketRanges(minimum, maximum, ranges);
  // Takes over |ranges| and deletes it if an equal set is already registered, so only the returned
  // pointer may be used from here on.
  return StatisticsRecorder::RegisterOrDeleteDuplicateRanges(ranges);
}

}  // namespace

TEST(PersistentHistogramAllocatorTest, RecordSizes) {
  PersistentHistogramAllocator allocator(MakeSegment(NewSegmentMemory()));
  const struct {
    const char* name;
    // Whole block, header included. "abc" gives 81 + 3 = 84, raised to 88, plus 16 is 104; the 20
    // letters give 101 + 16 = 117, rounded up to 120.
    size_t block_bytes;
  } kCases[] = {{"abc", 104}, {"abcdefghijklmnopqrst", 120}};
  for (const auto& c : kCases) {
    PersistentMemoryAllocator::Reference ref = 0;
    std::unique_ptr<HistogramBase> histogram =
        allocator.AllocateHistogram(SPARSE_HISTOGRAM, c.name, 0, 0, nullptr, 0, &ref);
    ASSERT_TRUE(histogram);
    // 81 bytes plus the name, at least 88, plus the header, 8-aligned.
    EXPECT_EQ(c.block_bytes, allocator.memory_allocator()->GetAllocSize(ref) + 16) << c.name;
    // The call passed 0 for the flags, so the persistent flag is added by the allocator itself.
    EXPECT_EQ(HistogramBase::kFlagPersistent, histogram->flags());
  }
}

TEST(PersistentHistogramAllocatorTest, SecondReaderSharesCounters) {
  void* memory = NewSegmentMemory();
  PersistentHistogramAllocator writer(MakeSegment(memory));
  PersistentMemoryAllocator::Reference ref = 0;
  std::unique_ptr<HistogramBase> written = writer.AllocateHistogram(
      HISTOGRAM, "Test.Persistent.Shared", 1, 100, ExponentialRanges(1, 100, 10), 0, &ref);
  ASSERT_TRUE(written);
  // Without this the iterator below would find nothing, since only queued records are visible to
  // it.
  writer.FinalizeHistogram(ref, true);
  written->Add(5);
  written->Add(50);

  // Shares nothing with |writer| but the memory, so the name and counts checked below must come
  // from the segment.
  PersistentHistogramAllocator reader(MakeSegment(memory));
  PersistentMemoryAllocator::Iterator iter(reader.memory_allocator());
  EXPECT_EQ(ref, iter.GetNextOfType(PersistentHistogramAllocator::kTypeIdHistogram));
  std::unique_ptr<HistogramBase> read = reader.GetHistogram(ref);
  ASSERT_TRUE(read);
  EXPECT_EQ("Test.Persistent.Shared", read->histogram_name());
  EXPECT_TRUE(read->HasConstructionArguments(1, 100, 10));
  EXPECT_EQ(written->name_hash(), read->name_hash());
  std::unique_ptr<HistogramSamples> samples = read->SnapshotSamples();
  EXPECT_EQ(2, samples->TotalCount());
  EXPECT_EQ(55, samples->sum());
  // The value 5 was counted once through |written|. Seeing 2 there after this call proves that
  // both objects use the same counters rather than copies.
  read->Add(5);
  EXPECT_EQ(2, written->SnapshotSamples()->GetCount(5));
}

TEST(PersistentHistogramAllocatorTest, InvalidRecordsAreRefused) {
  void* memory = NewSegmentMemory();
  PersistentHistogramAllocator allocator(MakeSegment(memory));
  PersistentMemoryAllocator* segment = allocator.memory_allocator();

  struct Corruption {
    const char* name;
    void (*corrupt)(PersistentMemoryAllocator* segment, PersistentMemoryAllocator::Reference ref);
  };
  // Offsets of the histogram record: ranges reference 20, checksum 24,
  // counts reference 28.
  const Corruption kCorruptions[] = {
      {"Test.Persistent.Order",
       [](PersistentMemoryAllocator* segment, PersistentMemoryAllocator::Reference ref) {
         // Taken as 32-bit words, offset 20 is word 5, 24 is word 6 and 28 is word 7, so asking
         // for 8 words covers all three.
         uint32_t* record =
             segment->GetAsArray<uint32_t>(ref, PersistentHistogramAllocator::kTypeIdHistogram, 8);
         int32_t* ranges = segment->GetAsArray<int32_t>(
             record[5], PersistentHistogramAllocator::kTypeIdRangesArray, 4);
         // The bounds 0, 1, 2, 3 become 0, 1, 1, 3, while the histogram record itself stays
         // untouched.
         ranges[2] = ranges[1];
       }},
      {"Test.Persistent.Checksum",
       [](PersistentMemoryAllocator* segment, PersistentMemoryAllocator::Reference ref) {
         segment->GetAsArray<uint32_t>(ref, PersistentHistogramAllocator::kTypeIdHistogram, 8)[6] ^=
             1;
       }},
      {"Test.Persistent.ForeignId",
       [](PersistentMemoryAllocator* segment, PersistentMemoryAllocator::Reference ref) {
         // The samples id (offset 32) no longer belongs to the name.
         segment->GetAsArray<uint64_t>(ref, PersistentHistogramAllocator::kTypeIdHistogram, 5)[4] ^=
             1;
       }},
      {"Test.Persistent.Counts",
       [](PersistentMemoryAllocator* segment, PersistentMemoryAllocator::Reference ref) {
         // A 6-counter array for a 4-bucket histogram (7 would round up to 8).
         uint32_t* record =
             segment->GetAsArray<uint32_t>(ref, PersistentHistogramAllocator::kTypeIdHistogram, 8);
         // 24 bytes plus the 16-byte header make 40, already a multiple of 8, so the array has
         // room for exactly 6 counters. With 7, 28 + 16 = 44 would grow to 48 and leave room for
         // 8.
         record[7] = segment->Allocate(6 * 4, PersistentHistogramAllocator::kTypeIdCountsArray);
       }},
  };
  for (const auto& c : kCorruptions) {
    PersistentMemoryAllocator::Reference ref = 0;
    // The returned histogram is destroyed at the end of this statement, but its record stays in
    // the segment and |ref| remains usable.
    ASSERT_TRUE(allocator.AllocateHistogram(
        LINEAR_HISTOGRAM, c.name, 1, 3,
        [] {
          BucketRanges* ranges = new BucketRanges(5);
          LinearHistogram::InitializeBucketRanges(1, 3, ranges);
          return StatisticsRecorder::RegisterOrDeleteDuplicateRanges(ranges);
        }(),
        0, &ref));
    // Must succeed before the damage, or the refusal below would prove nothing about the changed
    // field.
    EXPECT_TRUE(allocator.GetHistogram(ref)) << c.name;
    c.corrupt(segment, ref);
    EXPECT_FALSE(allocator.GetHistogram(ref)) << c.name;
  }
}

TEST(PersistentHistogramAllocatorTest, SparseSamplesAcrossReaders) {
  void* memory = NewSegmentMemory();
  PersistentHistogramAllocator writer(MakeSegment(memory));
  PersistentMemoryAllocator::Reference ref = 0;
  std::unique_ptr<HistogramBase> histogram =
      writer.AllocateHistogram(SPARSE_HISTOGRAM, "Test.Persistent.Sparse", 0, 0, nullptr, 0, &ref);
  ASSERT_TRUE(histogram);
  histogram->Add(-5);
  histogram->AddCount(7, 3);

  PersistentHistogramAllocator reader(MakeSegment(memory));
  // The record was not finalized and so is not queued; it is reached through |ref| alone.
  std::unique_ptr<HistogramBase> read = reader.GetHistogram(ref);
  ASSERT_TRUE(read);
  std::unique_ptr<HistogramSamples> samples = read->SnapshotSamples();
  EXPECT_EQ(1, samples->GetCount(-5));
  EXPECT_EQ(3, samples->GetCount(7));
  EXPECT_EQ(4, samples->TotalCount());

  // Both add to the one record per value.
  read->Add(7);
  EXPECT_EQ(4, histogram->SnapshotSamples()->GetCount(7));
}

TEST(PersistentHistogramAllocatorTest, FirstSampleRecordWins) {
  void* memory = NewSegmentMemory();
  PersistentHistogramAllocator allocator(MakeSegment(memory));
  const uint64_t kId = 77;
  // Two records with the same id and the same value, as two writers adding the value 9 at once
  // could leave behind.
  PersistentMemoryAllocator::Reference first =
      PersistentSampleMap::CreatePersistentRecord(allocator.memory_allocator(), kId, 9);
  PersistentMemoryAllocator::Reference second =
      PersistentSampleMap::CreatePersistentRecord(allocator.memory_allocator(), kId, 9);
  ASSERT_TRUE(first && second);

  HistogramSamples::Metadata meta;
  // Built after both records exist, so it has to settle on one of them when it first meets the
  // value 9.
  PersistentSampleMap samples(kId, &allocator, &meta);
  samples.Accumulate(9, 4);
  const int32_t* first_record =
      allocator.memory_allocator()->GetAsArray<int32_t>(first, 0x8FE6A6A0, 4);
  const int32_t* second_record =
      allocator.memory_allocator()->GetAsArray<int32_t>(second, 0x8FE6A6A0, 4);
  // Word 3, at byte offset 12, is the record's counter. The older record takes all 4 and the
  // duplicate stays at 0, so the count is not split.
  EXPECT_EQ(4, first_record[3]);
  EXPECT_EQ(0, second_record[3]);
}

TEST(PersistentHistogramAllocatorTest, CountersNeverGoNegative) {
  PersistentHistogramAllocator allocator(MakeSegment(NewSegmentMemory()));
  HistogramSamples::Metadata meta;
  PersistentSampleMap samples(5, &allocator, &meta);
  samples.Accumulate(1, 3);

  // The value 1 holds 3 and loses 5; the value 2 was not counted at all and loses 1. Plain
  // subtraction would leave -2 and -1.
  SampleMap five(5);
  five.Accumulate(1, 5);
  five.Accumulate(2, 1);
  samples.Subtract(five);
  EXPECT_EQ(0, samples.GetCount(1));
  EXPECT_EQ(0, samples.GetCount(2));
  HistogramBase* reasons = StatisticsRecorder::FindHistogram("UMA.NegativeSamples.Reason");
  ASSERT_TRUE(reasons);
  std::unique_ptr<HistogramSamples> reason_samples = reasons->SnapshotSamples();
  // One entry is expected under each of two reasons. The counts are exact and the recorder is
  // process-wide, so a negative sample caused earlier in the same process would break them.
  EXPECT_EQ(1, reason_samples->GetCount(0));
  EXPECT_EQ(1, reason_samples->GetCount(1));
}

TEST(PersistentHistogramAllocatorTest, GlobalAllocatorBacksFactories) {
  void* memory = NewSegmentMemory();
  GlobalHistogramAllocator::CreateWithAllocator(MakeSegment(memory));
  HistogramBase* histogram = Histogram::FactoryGet("Test.Persistent.Global", 1, 1000, 20, 0);
  HistogramBase* sparse = SparseHistogram::FactoryGet("Test.Persistent.GlobalSparse", 0);
  // Released before the first assertion, so that a failing check cannot leave the global allocator
  // installed for other tests. Both factory calls have to come before this line.
  std::unique_ptr<GlobalHistogramAllocator> global = GlobalHistogramAllocator::ReleaseForTesting();
  ASSERT_TRUE(global);

  EXPECT_TRUE(histogram->flags() & HistogramBase::kFlagPersistent);
  EXPECT_TRUE(sparse->flags() & HistogramBase::kFlagPersistent);
  // Registered, so queued for other readers.
  PersistentHistogramAllocator reader(MakeSegment(memory));
  PersistentMemoryAllocator::Iterator iter(reader.memory_allocator());
  // A set, since the order does not matter and the segment may hold other queued histograms as
  // well.
  std::set<std::string> queued;
  PersistentMemoryAllocator::Reference ref;
  while ((ref = iter.GetNextOfType(PersistentHistogramAllocator::kTypeIdHistogram)) != 0)
    queued.insert(reader.GetHistogram(ref)->histogram_name());
  EXPECT_EQ(1u, queued.count("Test.Persistent.Global"));
  EXPECT_EQ(1u, queued.count("Test.Persistent.GlobalSparse"));

  // Without a global allocator the heap is used again.
  HistogramBase* heap = Histogram::FactoryGet("Test.Persistent.Heap", 1, 1000, 20, 0);
  EXPECT_FALSE(heap->flags() & HistogramBase::kFlagPersistent);
  // The histograms keep using the segment: keep its allocator alive.
  global.release();
}

}  // namespace base
