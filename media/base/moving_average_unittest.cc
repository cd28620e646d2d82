/*
 * Checks the windowed mean and deviation while the window fills, while old samples are pushed out,
 * and after a reset, plus the fatal check on an empty average.
 */
#include "media/base/moving_average.h"

#include "gtest/gtest.h"

namespace media {

TEST(MovingAverageTest, AverageAndDeviation) {
  const int kSamples = 5;
  MovingAverage moving_average(kSamples);
  moving_average.AddSample(base::TimeDelta::FromSeconds(1));
  EXPECT_EQ(base::TimeDelta::FromSeconds(1), moving_average.Average());
  EXPECT_EQ(base::TimeDelta(), moving_average.Deviation());

  // Fills the window exactly, so the next sample is the first to evict one.
  for (int i = 0; i < kSamples - 1; ++i)
    moving_average.AddSample(base::TimeDelta::FromSeconds(1));
  EXPECT_EQ(base::TimeDelta::FromSeconds(1), moving_average.Average());
  EXPECT_EQ(base::TimeDelta(), moving_average.Deviation());

  // Half-second samples push the ones out; 244948 truncates sqrt(0.06) s.
  const int64_t kDeviationsUs[] = {200000, 244948, 244948, 200000, 0};
  // After the first pass the window holds four 1 s samples and one of 0.5 s: the mean is 0.9 s,
  // the variance 4.25 / 5 - 0.81 = 0.04, and the deviation 0.2 s.
  for (int i = 0; i < kSamples; ++i) {
    moving_average.AddSample(base::TimeDelta::FromMilliseconds(500));
    EXPECT_EQ(base::TimeDelta::FromMilliseconds(1000 - 100 * (i + 1)), moving_average.Average());
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(kDeviationsUs[i]), moving_average.Deviation());
  }
}

TEST(MovingAverageTest, Reset) {
  MovingAverage moving_average(2);
  moving_average.AddSample(base::TimeDelta::FromSeconds(1));
  EXPECT_EQ(base::TimeDelta::FromSeconds(1), moving_average.Average());
  moving_average.Reset();
  // A zero sample exposes leftovers: any part of the earlier second still in the sums would show
  // in the results.
  moving_average.AddSample(base::TimeDelta());
  EXPECT_EQ(base::TimeDelta(), moving_average.Average());
  EXPECT_EQ(base::TimeDelta(), moving_average.Deviation());
}

TEST(MovingAverageDeathTest, NoSamples) {
  MovingAverage moving_average(2);
  EXPECT_DEATH(moving_average.Average(), "count_ > 0u");
}

}  // namespace media
