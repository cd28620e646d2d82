/*
 * Checks that an identifier made from text has a fixed value, and how identifiers print.
 */
#include "base/trace_event/memory_allocator_dump_guid.h"

#include "gtest/gtest.h"

namespace base {
namespace trace_event {
namespace {

TEST(MemoryAllocatorDumpGuidTest, FromString) {
  // SHA-1("abc") begins a9 99 3e 36 47 06 81 6a; read little-endian.
  const MemoryAllocatorDumpGuid guid("abc");
  // Byte a9 comes first in memory and so ends up lowest; the expectation holds on little-endian
  // hosts.
  EXPECT_EQ(0x6a810647363e99a9ull, guid.ToUint64());
  EXPECT_EQ("6a810647363e99a9", guid.ToString());
  EXPECT_EQ(guid, MemoryAllocatorDumpGuid(std::string("abc")));
  EXPECT_NE(guid, MemoryAllocatorDumpGuid("abd"));
}

TEST(MemoryAllocatorDumpGuidTest, ToStringHasNoLeadingZeros) {
  EXPECT_EQ("ff", MemoryAllocatorDumpGuid(0xffu).ToString());
  EXPECT_EQ("0", MemoryAllocatorDumpGuid().ToString());
}

}  // namespace
}  // namespace trace_event
}  // namespace base
