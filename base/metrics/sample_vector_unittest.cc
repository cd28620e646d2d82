/*
 * Tests the bucketed sample set next to SampleMap, which keeps one count per exact value. The
 * fixture supplies seven boundaries and so six buckets, which the SampleVectorTest cases share.
 * Several cases write pickles by hand in the order AddFromPickle reads them: a 64-bit sum, the
 * redundant count, then triples of min, max and count. The death tests depend on the text of the
 * failed CHECK.
 */
#include "base/metrics/sample_vector.h"

#include <memory>

#include "base/metrics/bucket_ranges.h"
#include "base/metrics/sample_map.h"
#include "base/pickle.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// Boundaries 0, 1, 2, 3, 5, 9, max.
class SampleVectorTest : public testing::Test {
 protected:
  SampleVectorTest() : ranges_(7) {
    const int kBounds[] = {0, 1, 2, 3, 5, 9, HistogramBase::kSampleType_MAX};
    for (size_t i = 0; i < 7; ++i)
      ranges_.set_range(i, kBounds[i]);
    // The boundaries have just changed, so the checksum has to be computed again.
    ranges_.ResetChecksum();
  }

  BucketRanges ranges_;
};

}  // namespace

TEST_F(SampleVectorTest, BucketLookup) {
  const struct {
    // The values sit on and next to boundaries: 4 is the last value of bucket 3 (3 to 5) and 5 the
    // first of bucket 4. 2147483646 is the largest value accepted, as the top boundary is
    // exclusive.
    int value;
    size_t bucket;
  } kCases[] = {{0, 0}, {2, 2}, {4, 3}, {5, 4}, {8, 4}, {9, 5}, {2147483646, 5}};
  for (const auto& c : kCases) {
    SampleVector samples(1, &ranges_);
    samples.Accumulate(c.value, 2);
    EXPECT_EQ(2, samples.GetCountAtIndex(c.bucket)) << c.value;
    EXPECT_EQ(2, samples.TotalCount());
    EXPECT_EQ(2, samples.redundant_count());
    EXPECT_EQ(2 * int64_t{c.value}, samples.sum());
  }
}

TEST_F(SampleVectorTest, AddAndSubtract) {
  SampleVector samples(1, &ranges_);
  // Gives sum 1 * 3 + 6 * 2 = 15 and redundant count 5, both of which must travel with the counts.
  samples.Accumulate(1, 3);
  samples.Accumulate(6, 2);
  SampleVector copy(1, &ranges_);
  copy.Add(samples);
  for (size_t i = 0; i < ranges_.bucket_count(); ++i)
    EXPECT_EQ(samples.GetCountAtIndex(i), copy.GetCountAtIndex(i));
  EXPECT_EQ(samples.sum(), copy.sum());
  EXPECT_EQ(samples.redundant_count(), copy.redundant_count());

  copy.Subtract(samples);
  EXPECT_EQ(0, copy.TotalCount());
  EXPECT_EQ(0, copy.sum());
  EXPECT_EQ(0, copy.redundant_count());
  // Buckets that have dropped back to zero are skipped like ones never used.
  EXPECT_TRUE(copy.Iterator()->Done());
}

TEST_F(SampleVectorTest, PickleRoundTrip) {
  SampleVector samples(1, &ranges_);
  samples.Accumulate(4, 2);
  samples.Accumulate(100, 1);
  Pickle pickle;
  samples.Serialize(&pickle);

  SampleVector read(1, &ranges_);
  PickleIterator iter(pickle);
  EXPECT_TRUE(read.AddFromPickle(&iter));
  EXPECT_EQ(2, read.GetCount(4));
  EXPECT_EQ(1, read.GetCount(100));
  // 2 * 4 + 100 = 108: the sum comes from the exact values, not from bucket boundaries.
  EXPECT_EQ(108, read.sum());

  // Only the sums: accepted, no counts.
  Pickle sums_only;
  sums_only.WriteInt64(7);
  sums_only.WriteInt(2);
  PickleIterator sums_iter(sums_only);
  SampleVector sums(1, &ranges_);
  EXPECT_TRUE(sums.AddFromPickle(&sums_iter));
  EXPECT_EQ(7, sums.sum());
  EXPECT_EQ(0, sums.TotalCount());
}

TEST_F(SampleVectorTest, TriplesMustMatchBuckets) {
  // The vector needs the exact boundaries of a bucket, the map a range of one value. 5-7 starts on
  // a boundary but ends inside bucket 4, so both refuse it. 4-5 is one value to the map, while the
  // vector has no boundary at 4.
  const struct {
    int min, max;
    bool vector_accepts;
    bool map_accepts;
  } kCases[] = {
      {5, 9, true, false}, {3, 5, true, false}, {5, 7, false, false}, {4, 5, false, true}};
  for (const auto& c : kCases) {
    Pickle pickle;
    pickle.WriteInt64(0);
    pickle.WriteInt(1);
    pickle.WriteInt(c.min);
    pickle.WriteInt(c.max);
    pickle.WriteInt(1);
    SampleVector vector(1, &ranges_);
    PickleIterator vector_iter(pickle);
    EXPECT_EQ(c.vector_accepts, vector.AddFromPickle(&vector_iter)) << c.min << "-" << c.max;
    SampleMap map(1);
    PickleIterator map_iter(pickle);
    EXPECT_EQ(c.map_accepts, map.AddFromPickle(&map_iter)) << c.min << "-" << c.max;
  }
}

TEST_F(SampleVectorTest, CountsFromAPickleWrapInsteadOfOverflowing) {
  // Two triples for one value whose counts add up past the largest count.
  Pickle pickle;
  pickle.WriteInt64(0);
  pickle.WriteInt(0);
  for (int i = 0; i < 2; ++i) {
    pickle.WriteInt(4);
    pickle.WriteInt(5);
    // Twice 0x60000001 is 0xC0000002, which reads as -1073741822 in a signed 32-bit count.
    pickle.WriteInt(0x60000001);
  }
  SampleMap map(1);
  PickleIterator iter(pickle);
  EXPECT_TRUE(map.AddFromPickle(&iter));
  EXPECT_EQ(static_cast<HistogramBase::Count>(0xC0000002u), map.GetCount(4));
}

TEST_F(SampleVectorTest, IteratorDoneIsFatal) {
  SampleVector samples(1, &ranges_);
  std::unique_ptr<SampleCountIterator> it = samples.Iterator();
  EXPECT_TRUE(it->Done());
  EXPECT_DEATH(it->Next(), "!Done\\(\\)");
  // The valid indexes are 0 to 5, so 6 is the first one past the end.
  EXPECT_DEATH(samples.GetCountAtIndex(6), "bucket_index < counts_size_");
}

TEST(SampleMapTest, AccumulateAndIterate) {
  SampleMap samples(1);
  samples.Accumulate(2147483647, 1);
  samples.Accumulate(-5, 2);
  samples.Accumulate(0, 1);
  samples.Accumulate(3, 1);
  // Brings the count of 3 back to zero, so the total is 1 + 2 + 1 = 4 and the iteration below
  // leaves 3 out.
  samples.Accumulate(3, -1);
  EXPECT_EQ(4, samples.TotalCount());

  std::unique_ptr<SampleCountIterator> it = samples.Iterator();
  int min, max, count;
  // Ascending by value, whatever the order of insertion. The max of the largest int wraps round to
  // the smallest one.
  const int kExpected[][3] = {{-5, -4, 2}, {0, 1, 1}, {2147483647, -2147483647 - 1, 1}};
  for (const auto& expected : kExpected) {
    ASSERT_FALSE(it->Done());
    it->Get(&min, &max, &count);
    EXPECT_EQ(expected[0], min);
    EXPECT_EQ(expected[1], max);
    EXPECT_EQ(expected[2], count);
    it->Next();
  }
  EXPECT_TRUE(it->Done());
}

}  // namespace base
