/*
 * Checks the default handle state and that buffer guids match those of generic shared memory.
 */
#include "ui/gfx/gpu_memory_buffer.h"

#include "gtest/gtest.h"

namespace gfx {
namespace {

TEST(GpuMemoryBufferHandleTest, DefaultIsEmpty) {
  const GpuMemoryBufferHandle handle;
  EXPECT_TRUE(handle.is_null());
  EXPECT_EQ(EMPTY_BUFFER, handle.type);
  EXPECT_EQ(GpuMemoryBufferId(0), handle.id);
  EXPECT_FALSE(handle.handle.IsValid());
  EXPECT_EQ(0u, handle.offset);
}

TEST(GpuMemoryBufferTest, GuidIsTheSharedMemoryGuid) {
  EXPECT_EQ(GetGenericSharedMemoryGUIDForTracing(255, GpuMemoryBufferId(7)),
            GetGpuMemoryBufferGUIDForTracing(255, GpuMemoryBufferId(7)));
  // The guid text holds the process id in hexadecimal without a prefix and the buffer id in signed
  // decimal, so -3 keeps its sign.
  EXPECT_EQ(base::trace_event::MemoryAllocatorDumpGuid(
                "genericsharedmemory-x-process/1234abcd/-3"),
            GetGpuMemoryBufferGUIDForTracing(0x1234abcd, GpuMemoryBufferId(-3)));
}

}  // namespace
}  // namespace gfx
