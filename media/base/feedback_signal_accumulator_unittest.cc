/*
 * Drives the accumulator on a hand-made clock: the fixture resets it to 0.0 at an arbitrary start
 * and the tests advance t_ themselves, so results do not depend on real time. The half-life is one
 * second, so a sample one second after the last moves the average halfway. The cases cover resets,
 * repeated and late timestamps, the hold curve and use before Reset().
 */
#include "media/base/feedback_signal_accumulator.h"

#include "base/time/time.h"
#include "gtest/gtest.h"

namespace media {

class FeedbackSignalAccumulatorTest : public ::testing::Test {
 public:
  FeedbackSignalAccumulatorTest()
      : half_life_(base::TimeDelta::FromSeconds(1)),
        acc_(half_life_),
        t_(base::TimeTicks() + base::TimeDelta::FromSeconds(120)) {
    acc_.Reset(0.0, t_);
  }

 protected:
  // Resets to 0.0 at the current time and checks the reset took.
  void ResetAtNow() {
    acc_.Reset(0.0, t_);
    ASSERT_EQ(0.0, acc_.current());
    ASSERT_EQ(t_, acc_.update_time());
  }

  // Declared before acc_, whose initializer reads it; members are initialized in declaration
  // order.
  const base::TimeDelta half_life_;
  FeedbackSignalAccumulator<base::TimeTicks> acc_;
  base::TimeTicks t_;
};

TEST_F(FeedbackSignalAccumulatorTest, HasCorrectStartingValueAfterReset) {
  ASSERT_EQ(0.0, acc_.current());
  ASSERT_EQ(t_, acc_.reset_time());
  ASSERT_EQ(t_, acc_.update_time());

  acc_.Reset(1.0, t_);
  ASSERT_EQ(1.0, acc_.current());
  ASSERT_EQ(t_, acc_.reset_time());
  ASSERT_EQ(t_, acc_.update_time());

  t_ += half_life_;
  acc_.Reset(2.0, t_);
  ASSERT_EQ(2.0, acc_.current());
  ASSERT_EQ(t_, acc_.reset_time());
  ASSERT_EQ(t_, acc_.update_time());
}

TEST_F(FeedbackSignalAccumulatorTest, DoesNotUpdateIfBeforeResetTime) {
  ResetAtNow();

  const base::TimeDelta one_usec = base::TimeDelta::FromMicroseconds(1);
  ASSERT_FALSE(acc_.Update(1.0, t_ - one_usec));
  ASSERT_EQ(0.0, acc_.current());
  ASSERT_EQ(t_, acc_.update_time());

  // One microsecond weighs about 1/1000001, so the average rises only just above 0.0.
  ASSERT_TRUE(acc_.Update(1.0, t_ + one_usec));
  ASSERT_LT(0.0, acc_.current());
  ASSERT_EQ(t_ + one_usec, acc_.update_time());
}

TEST_F(FeedbackSignalAccumulatorTest, TakesMaxOfUpdatesAtResetTime) {
  ResetAtNow();

  const double kValues[] = {1.0, 2.0, 1.0};
  // No time has passed since the reset, so a larger value replaces the average whole; the last 1.0
  // is below 2.0 and changes nothing.
  const double kExpected[] = {1.0, 2.0, 2.0};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(acc_.Update(kValues[i], t_));
    ASSERT_EQ(kExpected[i], acc_.current()) << i;
    ASSERT_EQ(t_, acc_.update_time());
  }
}

TEST_F(FeedbackSignalAccumulatorTest, AppliesMaxOfUpdatesWithSameTimestamp) {
  ResetAtNow();

  // Repeats at one timestamp do not compound; a smaller one after a larger
  // one leaves the average where the larger one put it.
  t_ += half_life_;
  const double kValues[] = {1.0, 1.0, 1.0, 2.0, 3.0, 1.0};
  // Elapsed time equals the half-life, so the weight is 0.5 and the prior average stays 0.0: 1.0
  // gives 0.5, 2.0 gives 1.0 and 3.0 gives 1.5. Compounding would have turned the second 1.0 into
  // 0.75.
  const double kExpected[] = {0.5, 0.5, 0.5, 1.0, 1.5, 1.5};
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(acc_.Update(kValues[i], t_));
    ASSERT_EQ(kExpected[i], acc_.current()) << i;
    ASSERT_EQ(t_, acc_.update_time());
  }
}

TEST_F(FeedbackSignalAccumulatorTest, ProvidesExpectedHoldResponse) {
  ResetAtNow();

  // Steps of one, two and three half-lives move 1/2, 2/3 and 3/4 of the way.
  struct Round {
    int step;
    double expected[4];
    bool exact;
  };
  // With two half-lives the first sample gives 2/3 and the second 2/3 + 1/3 * 2/3 = 8/9. Thirds
  // are rounded in a double, so that round has a tolerance; halves and quarters compare exactly.
  const Round kRounds[] = {
      {1, {0.5, 0.75, 0.875, 0.9375}, true},
      {2, {0.666666667, 0.888888889, 0.962962963, 0.987654321}, false},
      {3, {0.75, 0.9375, 0.984375, 0.99609375}, true},
  };
  for (const Round& round : kRounds) {
    if (round.step > 1)
      ResetAtNow();
    for (int i = 0; i < 4; ++i) {
      t_ += half_life_ * round.step;
      ASSERT_TRUE(acc_.Update(1.0, t_));
      ASSERT_EQ(t_, acc_.update_time());
      if (round.exact)
        ASSERT_EQ(round.expected[i], acc_.current()) << round.step << " " << i;
      else
        ASSERT_NEAR(round.expected[i], acc_.current(), 0.000000001) << round.step << " " << i;
    }
  }
}

TEST_F(FeedbackSignalAccumulatorTest, IgnoresUpdatesThatAreOutOfOrder) {
  ResetAtNow();

  // The gap to 2.0 halves each time: 1, 0.5, 0.25, 0.125.
  const double kExpected[] = {1.0, 1.5, 1.75, 1.875};
  for (double expected : kExpected) {
    t_ += half_life_;
    ASSERT_TRUE(acc_.Update(2.0, t_));
    ASSERT_EQ(expected, acc_.current());
    ASSERT_EQ(t_, acc_.update_time());
  }

  // Tries 1, 1.5, 2, 2.5 and 3 half-lives back, all later than the reset: a time is refused for
  // being older than the latest sample, even if a sample was accepted at that time before.
  base::TimeTicks earlier = t_ - half_life_;
  for (int i = 0; i < 5; ++i) {
    ASSERT_FALSE(acc_.Update(999.0, earlier));
    ASSERT_EQ(1.875, acc_.current());
    ASSERT_EQ(t_, acc_.update_time());
    earlier -= half_life_ / 2;
  }
}

TEST(FeedbackSignalAccumulatorDeathTest, UpdateBeforeResetIsFatal) {
  FeedbackSignalAccumulator<base::TimeTicks> acc(base::TimeDelta::FromSeconds(1));
  EXPECT_DEATH(acc.Update(1.0, base::TimeTicks()), "Reset\\(\\) must be called once.");
}

}  // namespace media
