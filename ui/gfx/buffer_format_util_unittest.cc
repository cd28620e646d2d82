/*
 * Checks the byte sizes, plane counts and subsampling factors of buffer formats, and the tracing
 * GUID built from a process id and a shared memory id. The size functions are tested in two forms:
 * the Checked one returns false when a size can't be represented, while the plain one dies. No
 * state is shared between the tests.
 */
#include "ui/gfx/buffer_format_util.h"

#include <stdint.h>

#include "gtest/gtest.h"
#include "ui/gfx/generic_shared_memory_id.h"

namespace gfx {
namespace {

// Single-plane rows are padded to a multiple of 4 bytes: R_8 at 5x2 takes 8 bytes for each 5-byte
// row, 16 in all, and RG_88 at 3x1 pads 6 bytes to 8. The chroma rows of YUV_420_TRIPLANAR stay at
// 2 bytes, giving 4 * 3 + 2 + 2 = 16.
TEST(BufferFormatUtilTest, BufferSizes) {
  struct {
    BufferFormat format;
    Size size;
    size_t planes;
    size_t expected_bytes;
  } const kCases[] = {
      // Rows of 4, 2 and 2 bytes; 3, 1 and 1 rows (odd heights round down).
      {BufferFormat::YUV_420_TRIPLANAR, Size(4, 3), 3, 16},
      // Rows of 4 bytes for both planes; 4 and 2 rows.
      {BufferFormat::YUV_420_BIPLANAR, Size(4, 4), 2, 24},
      {BufferFormat::R_8, Size(5, 2), 1, 16},
      {BufferFormat::RG_88, Size(3, 1), 1, 8},
      {BufferFormat::UYVY_422, Size(2, 2), 1, 8},
      {BufferFormat::PACKED_32_2, Size(3, 3), 1, 36},
      {BufferFormat::COMPRESSED_4BPP_1, Size(8, 8), 1, 32},
      {BufferFormat::COMPRESSED_8BPP_2, Size(8, 8), 1, 64},
      {BufferFormat::R_8, Size(0, 0), 1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    EXPECT_EQ(c.planes, NumberOfPlanesForBufferFormat(c.format));
    size_t bytes = 0;
    EXPECT_TRUE(BufferSizeForBufferFormatChecked(c.size, c.format, &bytes));
    EXPECT_EQ(c.expected_bytes, bytes);
    EXPECT_EQ(c.expected_bytes, BufferSizeForBufferFormat(c.size, c.format));
  }
}

TEST(BufferFormatUtilTest, SubsamplingFactors) {
  EXPECT_EQ(1u, SubsamplingFactorForBufferFormat(BufferFormat::R_8, 0));
  EXPECT_EQ(2u, SubsamplingFactorForBufferFormat(
                    BufferFormat::YUV_420_BIPLANAR, 1));
  EXPECT_EQ(2u, SubsamplingFactorForBufferFormat(
                    BufferFormat::YUV_420_TRIPLANAR, 2));
  EXPECT_EQ(2u, RowSizeForBufferFormat(4, BufferFormat::YUV_420_TRIPLANAR, 1));
  EXPECT_EQ(4u, RowSizeForBufferFormat(4, BufferFormat::YUV_420_BIPLANAR, 1));
}

// With a 64-bit size_t, 2^62 * 4 and 2^63 * 2 both reach 2^64. SIZE_MAX in R_8 needs no
// multiplication and fails because of the rounding up to 4 bytes.
TEST(BufferFormatUtilTest, OverflowFails) {
  size_t bytes = 123;
  EXPECT_FALSE(RowSizeForBufferFormatChecked(
      size_t{1} << 62, BufferFormat::PACKED_32_1, 0, &bytes));
  EXPECT_FALSE(RowSizeForBufferFormatChecked(
      size_t{1} << 63, BufferFormat::RG_88, 0, &bytes));
  EXPECT_FALSE(
      RowSizeForBufferFormatChecked(SIZE_MAX, BufferFormat::R_8, 0, &bytes));
  // A failed call must leave the output as it was.
  EXPECT_EQ(123u, bytes);
  // The widest row that fits: (2^62 - 1) * 4 is 2^64 - 4, already a multiple of 4.
  EXPECT_TRUE(RowSizeForBufferFormatChecked(
      (size_t{1} << 62) - 1, BufferFormat::PACKED_32_1, 0, &bytes));
}

TEST(BufferFormatUtilDeathTest, MisuseIsFatal) {
  EXPECT_DEATH(RowSizeForBufferFormat(SIZE_MAX, BufferFormat::R_8, 0),
               "Check failed: valid. ");
  EXPECT_DEATH(RowSizeForBufferFormat(3, BufferFormat::YUV_420_BIPLANAR, 0),
               "width % 2 == 0u");
  EXPECT_DEATH(
      SubsamplingFactorForBufferFormat(BufferFormat::YUV_420_BIPLANAR, 2), "");
  // 16 is one past LAST, so no enumerator has this value.
  EXPECT_DEATH(NumberOfPlanesForBufferFormat(static_cast<BufferFormat>(16)),
               "Check failed: false. ");
}

TEST(GenericSharedMemoryIdTest, GuidForTracing) {
  // The process id appears in hexadecimal: 255 becomes ff.
  EXPECT_EQ(base::trace_event::MemoryAllocatorDumpGuid(
                "genericsharedmemory-x-process/ff/7"),
            GetGenericSharedMemoryGUIDForTracing(255, GenericSharedMemoryId(7)));
  EXPECT_NE(GetGenericSharedMemoryGUIDForTracing(255, GenericSharedMemoryId(7)),
            GetGenericSharedMemoryGUIDForTracing(255, GenericSharedMemoryId(8)));
}

}  // namespace
}  // namespace gfx
