/*
 * Exercises the segment allocator through its public calls and through the raw bytes it leaves
 * behind. Each test gets a fresh zeroed segment from the fixture, and two helpers read or
 * overwrite 32-bit words at fixed offsets, so the tests pin the shared binary layout as well as
 * the return values. The corruption tests damage one word or the name and then expect a failed
 * call and a corrupt mark instead of a crash or an endless loop.
 */
#include "base/metrics/persistent_memory_allocator.h"

#include <string.h>

#include <memory>
#include <set>
#include <vector>

#include "base/threading/simple_thread.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// 64 KiB in 4 KiB pages gives 16 pages; the expected offsets and record counts below depend on
// both sizes.
const uint32_t kSegmentSize = 64 << 10;
const uint32_t kPageSize = 4 << 10;

// Copying with memcpy reads the word without treating the uint64_t buffer as an array of another
// type.
uint32_t WordAt(const void* base, uint32_t offset) {
  uint32_t word;
  memcpy(&word, static_cast<const char*>(base) + offset, sizeof(word));
  return word;
}

void SetWordAt(void* base, uint32_t offset, uint32_t word) {
  memcpy(static_cast<char*>(base) + offset, &word, sizeof(word));
}

class PersistentMemoryAllocatorTest : public testing::Test {
 protected:
  typedef PersistentMemoryAllocator::Reference Reference;

  // The uint64_t array gives the 8-byte alignment the allocator requires, and the trailing ()
  // zeroes it, which makes the constructor write a new header and name.
  PersistentMemoryAllocatorTest()
      : memory_(new uint64_t[kSegmentSize / 8]()),
        allocator_(new PersistentMemoryAllocator(memory_.get(),
                                                 kSegmentSize,
                                                 kPageSize,
                                                 "TestSegment",
                                                 false)) {}

  void* base() { return memory_.get(); }

  // Declared before allocator_, so the buffer is built first and destroyed last; the allocator
  // does not own it.
  std::unique_ptr<uint64_t[]> memory_;
  std::unique_ptr<PersistentMemoryAllocator> allocator_;
};

}  // namespace

TEST_F(PersistentMemoryAllocatorTest, SegmentAndBlockLayout) {
  EXPECT_EQ("TestSegment", allocator_->Name());
  // The name takes the first block: 16 + 12 bytes rounded to 32.
  EXPECT_EQ(56u, WordAt(base(), 24));
  EXPECT_EQ(0u, WordAt(base(), 28));
  // The free pointer follows the name block: 56 + 32 = 88, which is where the next record must
  // start.
  EXPECT_EQ(88u, WordAt(base(), 32));
  EXPECT_EQ(40u, WordAt(base(), 36));
  EXPECT_EQ(16u, WordAt(base(), 40));
  // Offset 52 is the next field of the head block at 40. An empty queue points back to its own
  // head, and the tail at 36 names the head too.
  EXPECT_EQ(40u, WordAt(base(), 52));

  Reference ref = allocator_->Allocate(5, 0x1234);
  EXPECT_EQ(88u, ref);
  // 16 header bytes plus 5 data bytes make 21, rounded up to 24. That leaves 8 usable data bytes
  // and moves the free pointer to 88 + 24 = 112.
  EXPECT_EQ(24u, WordAt(base(), ref));
  EXPECT_EQ(0xC8799269u, WordAt(base(), ref + 4));
  EXPECT_EQ(0x1234u, WordAt(base(), ref + 8));
  EXPECT_EQ(0u, WordAt(base(), ref + 12));
  EXPECT_EQ(8u, allocator_->GetAllocSize(ref));
  EXPECT_EQ(112u, allocator_->used());

  char* data = allocator_->GetAsArray<char>(ref, 0x1234, 8);
  ASSERT_TRUE(data);
  EXPECT_EQ(ref, allocator_->GetAsReference(data, 0x1234));
  EXPECT_EQ(0u, allocator_->GetAsReference(data, 0x9999));
  // Only the exact start of a record's data converts back to a reference, even when type 0 accepts
  // any type.
  EXPECT_EQ(0u, allocator_->GetAsReference(data + 1, 0));
  EXPECT_EQ(nullptr, allocator_->GetAsArray<char>(ref, 0x9999, 8));
  EXPECT_EQ(nullptr, allocator_->GetAsArray<char>(ref, 0x1234, 9));
  // An aligned offset inside a record is not a reference, nor is offset 4, which lies in the
  // creator's area. Both are refused without marking the segment corrupt.
  EXPECT_EQ(nullptr, allocator_->GetAsArray<char>(ref + 8, 0, 1));
  EXPECT_EQ(0u, allocator_->GetAllocSize(4));
  EXPECT_FALSE(allocator_->IsCorrupt());
}

TEST_F(PersistentMemoryAllocatorTest, RecordsNeverCrossPages) {
  // Fill the first page up to a small remainder.
  Reference first = allocator_->Allocate(kPageSize - 88 - 16 - 64, 1);
  // The record takes 3928 + 16 = 3944 bytes, so it ends at 88 + 3944 = 4032, 64 bytes short of the
  // page end.
  ASSERT_TRUE(first);
  // 64 bytes are left on the page: a 100-byte request moves to the next
  // page and the rest is marked wasted.
  Reference second = allocator_->Allocate(100, 2);
  EXPECT_EQ(kPageSize, second);
  EXPECT_EQ(64u, WordAt(base(), kPageSize - 64));
  EXPECT_EQ(0xFFFFFFFFu, WordAt(base(), kPageSize - 64 + 4));
  // A request leaving less than 24 bytes on the page takes all of it.
  Reference third = allocator_->Allocate(kPageSize - 120 - 16 - 16, 3);
  ASSERT_TRUE(third);
  // The second record occupies 120 bytes, leaving 3976 on its page. This request needs 3944 + 16 =
  // 3960, which would strand 16 bytes, so the record grows to 3976 and the free pointer lands
  // exactly on 8192.
  EXPECT_EQ(kPageSize - 120u, allocator_->GetAllocSize(third) + 16);
  EXPECT_EQ(2 * kPageSize, allocator_->used());
}

TEST_F(PersistentMemoryAllocatorTest, FullSegment) {
  std::vector<Reference> refs;
  Reference ref;
  while ((ref = allocator_->Allocate(1000, 1)) != 0)
    refs.push_back(ref);
  // Running out of room sets the full flag (2) alone; it is an ordinary outcome and must not be
  // mistaken for corruption (1).
  EXPECT_TRUE(allocator_->IsFull());
  EXPECT_FALSE(allocator_->IsCorrupt());
  // Four 1016-byte records per 4 KiB page, three on the first one.
  EXPECT_EQ(63u, refs.size());
  EXPECT_EQ(2u, WordAt(base(), 28));
}

TEST_F(PersistentMemoryAllocatorTest, IterableQueue) {
  Reference a = allocator_->Allocate(8, 1);
  Reference b = allocator_->Allocate(8, 2);
  Reference c = allocator_->Allocate(8, 1);
  allocator_->MakeIterable(b);
  allocator_->MakeIterable(a);
  allocator_->MakeIterable(b);  // Already queued.
  // The queue is b, then a. As the last record, a points to the head at 40, which tells a queued
  // record from an unqueued one, whose next field is 0.
  EXPECT_EQ(40u, WordAt(base(), a + 12));
  EXPECT_EQ(a, WordAt(base(), 36));

  PersistentMemoryAllocator::Iterator iter(allocator_.get());
  uint32_t type = 0;
  EXPECT_EQ(0u, iter.GetLast());
  EXPECT_EQ(b, iter.GetNext(&type));
  EXPECT_EQ(2u, type);
  EXPECT_EQ(a, iter.GetNext(&type));
  EXPECT_EQ(a, iter.GetLast());
  EXPECT_EQ(0u, iter.GetNext(&type));

  // A record queued later is found by the same iterator.
  allocator_->MakeIterable(c);
  // Reaching the end did not move the iterator off its last record, so it can go on from a once c
  // is linked behind it.
  EXPECT_EQ(c, iter.GetNext(&type));
  iter.Reset();
  EXPECT_EQ(a, iter.GetNextOfType(1));
  EXPECT_EQ(c, iter.GetNextOfType(1));
  EXPECT_EQ(0u, iter.GetNextOfType(1));
}

TEST_F(PersistentMemoryAllocatorTest, ChangeType) {
  Reference ref = allocator_->Allocate(16, 1);
  allocator_->GetAsArray<char>(ref, 1, 16)[3] = 'x';
  // The record has type 1, so a change that expects 7 must fail and leave it untouched.
  EXPECT_FALSE(allocator_->ChangeType(ref, 2, 7, false));
  EXPECT_TRUE(allocator_->ChangeType(ref, 2, 1, false));
  EXPECT_EQ('x', allocator_->GetAsArray<char>(ref, 2, 16)[3]);
  EXPECT_TRUE(allocator_->ChangeType(ref, 3, 2, true));
  EXPECT_EQ(3u, allocator_->GetType(ref));
  EXPECT_EQ(0, allocator_->GetAsArray<char>(ref, 3, 16)[3]);
}

TEST_F(PersistentMemoryAllocatorTest, CorruptionStopsEverything) {
  Reference a = allocator_->Allocate(8, 1);
  allocator_->MakeIterable(a);
  // A queue that points back at itself.
  SetWordAt(base(), a + 12, a);
  PersistentMemoryAllocator::Iterator iter(allocator_.get());
  uint32_t type;
  int found = 0;
  while (iter.GetNext(&type))
    ++found;
  // The loop is noticed only after records have been returned more than once, so the walk yields
  // repeats before it stops.
  EXPECT_GT(found, 1);
  EXPECT_TRUE(allocator_->IsCorrupt());
  EXPECT_EQ(0u, allocator_->Allocate(8, 1));

  // Another view of the segment sees the shared flag.
  PersistentMemoryAllocator reader(base(), kSegmentSize, kPageSize, "", true);
  // This allocator took no part in the walk; it learns of the damage from the flags word in the
  // segment.
  EXPECT_TRUE(reader.IsCorrupt());
}

TEST_F(PersistentMemoryAllocatorTest, QueueingOntoALoopEnds) {
  Reference a = allocator_->Allocate(8, 1);
  allocator_->MakeIterable(a);
  Reference b = allocator_->Allocate(8, 1);
  // The tail record now leads to itself instead of to the head, so an append that follows next
  // fields never meets the end of the queue.
  SetWordAt(base(), a + 12, a);
  allocator_->MakeIterable(b);
  EXPECT_TRUE(allocator_->IsCorrupt());
}

TEST_F(PersistentMemoryAllocatorTest, DirtyFreeSpaceIsCorruption) {
  // Offset 88 is the free pointer, so this dirties the cookie field of the next block. Free space
  // must be zero, since records are promised to be zero-filled.
  SetWordAt(base(), 88 + 4, 7);
  EXPECT_EQ(0u, allocator_->Allocate(8, 1));
  EXPECT_TRUE(allocator_->IsCorrupt());
}

TEST_F(PersistentMemoryAllocatorTest, UnterminatedNameIsCorruption) {
  char* name = allocator_->GetAsArray<char>(56, 0, 16);
  ASSERT_TRUE(name);
  // The name block has 32 - 16 = 16 data bytes; filling them all removes every terminating NUL.
  memset(name, 'a', 16);
  EXPECT_EQ("", allocator_->Name());
  EXPECT_TRUE(allocator_->IsCorrupt());
}

TEST_F(PersistentMemoryAllocatorTest, ConcurrentWriters) {
  // Four threads allocate and queue; every record shows up exactly once.
  class Writer : public DelegateSimpleThread::Delegate {
   public:
    explicit Writer(PersistentMemoryAllocator* allocator) : allocator_(allocator) {}
    void Run() override {
      for (int i = 0; i < 200; ++i) {
        // Each record takes 24 + 16 = 40 bytes, so all 800 fit in the segment and none of these
        // calls should fail.
        PersistentMemoryAllocator::Reference ref = allocator_->Allocate(24, 5);
        if (ref)
          allocator_->MakeIterable(ref);
      }
    }

   private:
    PersistentMemoryAllocator* allocator_;
  };
  Writer writer(allocator_.get());
  std::vector<std::unique_ptr<DelegateSimpleThread>> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back(new DelegateSimpleThread(&writer, "writer"));
    threads.back()->Start();
  }
  for (auto& thread : threads)
    thread->Join();

  PersistentMemoryAllocator::Iterator iter(allocator_.get());
  std::set<Reference> seen;
  Reference ref;
  while ((ref = iter.GetNextOfType(5)) != 0)
    EXPECT_TRUE(seen.insert(ref).second);
  EXPECT_EQ(800u, seen.size());
  EXPECT_FALSE(allocator_->IsCorrupt());
}

TEST_F(PersistentMemoryAllocatorTest, ImpossibleRequestsAreFatal) {
  EXPECT_DEATH(allocator_->Allocate(0, 1), "Check failed: false");
  // A full page of data plus the 16-byte header can never fit in one page, so this is a caller's
  // error and not a full segment.
  EXPECT_DEATH(allocator_->Allocate(kPageSize, 1), "Check failed: false");
  PersistentMemoryAllocator reader(base(), kSegmentSize, kPageSize, "", true);
  EXPECT_DEATH(reader.Allocate(8, 1), "!readonly_");
}

}  // namespace base
