/*
 * Checks that a write makes the stored checksum stale, that the checksum matches a CRC computed
 * bit by bit without the table, and that equality depends on contents as well as checksums.
 */
#include "base/metrics/bucket_ranges.h"

#include "gtest/gtest.h"

namespace base {

namespace {

// There may be no more values than ranges has entries, and the checksum is reset last, once the
// contents are final.
void Fill(BucketRanges* ranges, std::initializer_list<int> values) {
  size_t i = 0;
  for (int value : values)
    ranges->set_range(i++, value);
  ranges->ResetChecksum();
}

}  // namespace

TEST(BucketRangesTest, ChecksumFollowsContent) {
  BucketRanges ranges(4);
  EXPECT_EQ(0u, ranges.checksum());
  Fill(&ranges, {0, 1, 2, HistogramBase::kSampleType_MAX});
  EXPECT_TRUE(ranges.HasValidChecksum());
  ranges.set_range(2, 3);
  EXPECT_FALSE(ranges.HasValidChecksum());
}

TEST(BucketRangesTest, ChecksumIsSeededCrc32) {
  // CRC-32 without inversions, seeded with the entry count: a single zero
  // entry fed as four zero bytes.
  BucketRanges ranges(1);
  ranges.ResetChecksum();
  uint32_t crc = 1;
  // 32 steps, one for each bit of the four zero bytes.
  for (int i = 0; i < 4 * 8; ++i)
    crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  EXPECT_EQ(crc, ranges.checksum());
}

TEST(BucketRangesTest, Equals) {
  BucketRanges a(3), b(3), c(4);
  Fill(&a, {0, 5, HistogramBase::kSampleType_MAX});
  Fill(&b, {0, 5, HistogramBase::kSampleType_MAX});
  Fill(&c, {0, 5, 6, HistogramBase::kSampleType_MAX});
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(&c));
  // Same checksum, other content.
  b.set_range(1, 6);
  // Gets b past the checksum filter, so the entries themselves have to decide.
  b.set_checksum(a.checksum());
  EXPECT_FALSE(a.Equals(&b));
}

TEST(BucketRangesDeathTest, NegativeBoundary) {
  BucketRanges ranges(2);
  // Index 1 is in range, so the value check fails; below, index 2 equals the size.
  EXPECT_DEATH(ranges.set_range(1, -1), "value >= 0");
  EXPECT_DEATH(ranges.set_range(2, 1), "i < ranges_.size()");
}

}  // namespace base
