/*
 * Checks how StatisticsRecorder orders names, shares equal bucket ranges, finds histograms by name
 * and hands samples to a callback. All recorder calls are static and no recorder object is made
 * here, so the histogram tests keep apart by using names of their own.
 */
#include "base/metrics/statistics_recorder.h"

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/metrics/bucket_ranges.h"
#include "base/metrics/histogram.h"
#include "base/metrics/sparse_histogram.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// The caller owns the result until it passes it to registration.
BucketRanges* MakeRanges(std::initializer_list<int> values) {
  BucketRanges* ranges = new BucketRanges(values.size());
  size_t i = 0;
  for (int value : values)
    ranges->set_range(i++, value);
  // Must follow the last set_range, since registration checks the checksum against the bounds.
  ranges->ResetChecksum();
  return ranges;
}

void RecordSample(std::vector<int>* samples, HistogramBase::Sample sample) {
  samples->push_back(sample);
}

}  // namespace

TEST(StatisticsRecorderTest, NameOrder) {
  StatisticsRecorder::StringKeyLess less;
  // Length counts before spelling: "B" precedes "AA", and only names of equal length compare by
  // character.
  EXPECT_TRUE(less("B", "AA"));
  EXPECT_FALSE(less("AA", "B"));
  EXPECT_TRUE(less("AA", "AB"));
}

TEST(StatisticsRecorderTest, DuplicateRangesAreShared) {
  const BucketRanges* first =
      StatisticsRecorder::RegisterOrDeleteDuplicateRanges(MakeRanges({0, 1, 2, 2147483647}));
  EXPECT_EQ(first,
            StatisticsRecorder::RegisterOrDeleteDuplicateRanges(MakeRanges({0, 1, 2, 2147483647})));
  // Registering the same pointer again must not treat it as its own duplicate and delete it.
  EXPECT_EQ(first, StatisticsRecorder::RegisterOrDeleteDuplicateRanges(first));

  const BucketRanges* other = MakeRanges({0, 1, 3, 2147483647});
  EXPECT_EQ(other, StatisticsRecorder::RegisterOrDeleteDuplicateRanges(other));

  BucketRanges* bad = MakeRanges({0, 1, 2147483647});
  bad->set_checksum(bad->checksum() + 1);
  EXPECT_DEATH(StatisticsRecorder::RegisterOrDeleteDuplicateRanges(bad),
               "ranges->HasValidChecksum\\(\\)");
  // The death happens in a child process, so this process still owns the ranges.
  delete bad;
}

TEST(StatisticsRecorderTest, DuplicateHistogramIsDeleted) {
  HistogramBase* first = SparseHistogram::FactoryGet("Test.Recorder.Dup", 0);
  EXPECT_EQ(first, StatisticsRecorder::RegisterOrDeleteDuplicate(first));
  EXPECT_EQ(first, StatisticsRecorder::FindHistogram("Test.Recorder.Dup"));
  EXPECT_EQ(nullptr, StatisticsRecorder::FindHistogram("Test.Recorder.Missing"));
}

TEST(StatisticsRecorderTest, SampleCallbacks) {
  std::vector<int> seen;
  // Set before the histogram exists; creation has to pick the callback up and raise the flag.
  StatisticsRecorder::SetCallbackForTesting("Test.Recorder.Callback", Bind(&RecordSample, &seen));
  HistogramBase* histogram = Histogram::FactoryGet("Test.Recorder.Callback", 1, 100, 10, 0);
  EXPECT_TRUE(histogram->flags() & HistogramBase::kFlagCallbackExists);
  // 500 lies above the histogram's maximum of 100, yet the callback gets the sample unclamped.
  histogram->Add(500);
  EXPECT_EQ(std::vector<int>{500}, seen);

  // A null callback unregisters. It also drops the raw pointer to the local vector before that
  // goes out of scope.
  StatisticsRecorder::SetCallbackForTesting("Test.Recorder.Callback",
                                            StatisticsRecorder::OnSampleCallback());
  EXPECT_FALSE(histogram->flags() & HistogramBase::kFlagCallbackExists);
  histogram->Add(5);
  EXPECT_EQ(1u, seen.size());
}

}  // namespace base
