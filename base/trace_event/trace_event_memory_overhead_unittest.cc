/*
 * Checks the tally through its public calls: sums per type, lookup by address, growth from inline
 * entries to the map, string sizes and allocator dumps. Sizes have no getter, so the tests read
 * them by passing ForEach() a lambda that copies fields out to locals. Each test builds its own
 * tallies and depends on no other test.
 */
#include "base/trace_event/trace_event_memory_overhead.h"

#include <string>

#include "base/strings/stringprintf.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/process_memory_dump.h"
#include "base/trace_event/traced_value.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

TEST(TraceEventMemoryOverheadTest, AddsUpPerType) {
  TraceEventMemoryOverhead overhead;
  for (int i = 0; i < 3; ++i)
    overhead.Add("TraceEvent", 100);
  overhead.Add("TraceEvent", 10, 5);
  size_t allocated = 0, resident = 0;
  overhead.ForEach([&](const char* type, const TraceEventMemoryOverhead::ObjectCountAndSize& v) {
    EXPECT_STREQ("TraceEvent", type);
    allocated = v.allocated_size_in_bytes;
    resident = v.resident_size_in_bytes;
  });
  // Three adds of 100 and one of 10 allocated, 5 resident, make 4 objects, 3 * 100 + 10 = 310
  // bytes allocated and 3 * 100 + 5 = 305 resident.
  EXPECT_EQ(4u, overhead.GetCount("TraceEvent"));
  EXPECT_EQ(310u, allocated);
  EXPECT_EQ(305u, resident);
  EXPECT_EQ(0u, overhead.GetCount("Other"));
}

TEST(TraceEventMemoryOverheadTest, TypesAreComparedByAddress) {
  // Two arrays are distinct objects with distinct addresses, which two equal literals need not be.
  char first[] = "Type";
  char second[] = "Type";
  TraceEventMemoryOverhead overhead;
  overhead.Add(first, 1);
  overhead.Add(second, 1);
  EXPECT_EQ(1u, overhead.GetCount(first));
  EXPECT_EQ(1u, overhead.GetCount(second));
}

TEST(TraceEventMemoryOverheadTest, SeventeenthTypeKeepsEarlierCounts) {
  // The tally keeps the c_str() pointers, so the strings must stay in place and unchanged while it
  // is in use.
  static std::string names[17];
  TraceEventMemoryOverhead overhead;
  for (int i = 0; i < 17; ++i) {
    names[i] = StringPrintf("type%d", i);
    // Type i is added i + 1 times, so a count lost or swapped when the last type forces the map
    // would show.
    for (int j = 0; j <= i; ++j)
      overhead.Add(names[i].c_str(), 8);
  }
  for (int i = 0; i < 17; ++i)
    EXPECT_EQ(static_cast<size_t>(i + 1), overhead.GetCount(names[i].c_str())) << i;

  TraceEventMemoryOverhead total;
  total.Update(overhead);
  // The second Update() meets existing entries and must add to them: 17 + 17 = 34 for names[16].
  total.Update(overhead);
  EXPECT_EQ(34u, total.GetCount(names[16].c_str()));
}

TEST(TraceEventMemoryOverheadTest, ShortStringCostsObjectPlus32) {
  TraceEventMemoryOverhead overhead;
  overhead.AddString("short");
  size_t size = 0;
  overhead.ForEach([&](const char*, const TraceEventMemoryOverhead::ObjectCountAndSize& v) {
    size = v.allocated_size_in_bytes;
  });
  EXPECT_EQ(sizeof(std::string) + 32, size);

  TraceEventMemoryOverhead long_overhead;
  long_overhead.AddString(std::string(100, 'x'));
  long_overhead.ForEach([&](const char*, const TraceEventMemoryOverhead::ObjectCountAndSize& v) {
    size = v.allocated_size_in_bytes;
  });
  // The text needs 101 bytes with its terminator, and the smallest multiple of 16 that holds them
  // is 112.
  EXPECT_GE(size, sizeof(std::string) + 101);
  EXPECT_EQ(0u, (size - sizeof(std::string)) % 16);
}

TEST(TraceEventMemoryOverheadTest, DumpsOneAllocatorDumpPerType) {
  TraceEventMemoryOverhead overhead;
  overhead.Add("TraceEvent", 48, 32);
  overhead.Add("TraceEvent", 16, 16);
  overhead.Add("TraceLog", 10);
  ProcessMemoryDump pmd(MemoryDumpArgs{MemoryDumpLevelOfDetail::DETAILED});
  overhead.DumpInto("tracing/main_trace_log", &pmd);

  EXPECT_EQ(2u, pmd.allocator_dumps().size());
  MemoryAllocatorDump* events = pmd.GetAllocatorDump("tracing/main_trace_log/TraceEvent");
  // The sums are 48 + 16 = 64 allocated, hex 40, and 32 + 16 = 48 resident, hex 30.
  ASSERT_TRUE(events);
  // Scalars are written in hexadecimal.
  EXPECT_EQ(
      "{\"object_count\":{\"type\":\"scalar\",\"units\":\"objects\",\"value\":\"2\"},"
      "\"resident_size\":{\"type\":\"scalar\",\"units\":\"bytes\",\"value\":\"30\"},"
      "\"size\":{\"type\":\"scalar\",\"units\":\"bytes\",\"value\":\"40\"}}",
      events->attributes_for_testing()->ToString());
  EXPECT_TRUE(pmd.GetAllocatorDump("tracing/main_trace_log/TraceLog"));
}

}  // namespace

}  // namespace trace_event
}  // namespace base
